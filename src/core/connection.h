// SPDX-License-Identifier: GPL-2.0-or-later
// The one TCP connection to the chat server, as the core sees it: it opens, closes and sends.
// The window implements it over QTcpSocket and reports the socket's events to ClientCore
// (ClientSocketConnecting, ClientSocketConnect, ClientSocketError, ClientSocketDisconnect) and
// hands it the bytes it read (Receive): the core never reads from the socket itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ivok {

class IConnection {
public:
    virtual ~IConnection() = default;

    // Starts a non-blocking connect; the outcome arrives as events.
    virtual void Open(const std::string& host, std::uint16_t port) = 0;
    // Drops the connection at once. Reports no event: when the core closes a connected
    // socket it runs its own disconnection handling.
    virtual void Close() = 0;
    // True from Open until Close (connecting or connected).
    virtual bool IsOpen() const = 0;
    // One write of these bytes; ignored when not connected.
    virtual void Send(std::string_view bytes) = 0;
};

} // namespace ivok
