// SPDX-License-Identifier: GPL-2.0-or-later
// The one TCP connection to the chat server, as the core sees it. The window implements it
// over QTcpSocket and reports the socket's events to ClientCore (ClientSocketConnecting,
// ClientSocketConnect, ClientSocketRead, ClientSocketError, ClientSocketDisconnect).
#pragma once

#include <cstddef>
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
    // Takes at most `capacity` waiting bytes into `buffer`; returns how many (0: none waiting).
    virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
};

} // namespace ivok
