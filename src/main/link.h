// SPDX-License-Identifier: GPL-2.0-or-later
// The byte stream under the one connection: plain TCP (TPlainLink, in the program) or TLS (from
// the network module, loaded only for a session that asks for it). Events are called at once,
// from the event loop, in the order things happened; ClientSocket decides what they mean to the
// session.
#pragma once

#include "connection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

// Why a link failed, in the terms the session cares about.
enum class TLinkFailure {
    RemoteClosed, // the server closed or reset the connection: a disconnection, not an error
    Unreachable,  // no such host, refused, timed out, no route, the network went
    Local,        // this system refused: no right, no resources, not supported
    Other,
};

struct TLinkEvents {
    std::function<void()> HostFound; // the name was looked up; connecting
    std::function<void()> Connected; // the TCP connection stands
    std::function<void()> ReadyRead; // bytes arrived
    std::function<void(TLinkFailure)> Failed;
    std::function<void()> Disconnected; // after Connected, whatever the reason
    // TLS only. The certificate's faults (each once, in the order of the enum) and its SHA-256;
    // the handler may call IgnoreFaults() before it returns, or the handshake fails.
    std::function<void(const std::vector<TTlsFault>&, const std::string&)> CertificateFaults;
    std::function<void(const std::string&)> Encrypted; // the certificate's SHA-256
};

class ILink {
public:
    virtual ~ILink() = default;
    // Looks the name up and connects to its addresses in turn; the outcome arrives as events.
    virtual void Connect(const QString& host, std::uint16_t port) = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsEncrypted() const = 0;
    // Sends each write as it comes, without waiting for the last one's acknowledgement.
    virtual void SetLowDelay() = 0;
    virtual bool LowDelay() const = 0;
    virtual std::size_t Available() const = 0;
    virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
    // Queued and sent as far as the system takes it now; the rest as it makes room.
    virtual void Write(std::string_view bytes) = 0;
    // Hands the system what it takes now of what is queued.
    virtual void Flush() = 0;
    // Closes after what is queued has left; Disconnected follows.
    virtual void Disconnect() = 0;
    // Drops the connection at once, and what was not read or not sent; no event follows.
    virtual void Abort() = 0;
    virtual void IgnoreFaults() = 0;
};

} // namespace ivok
