// SPDX-License-Identifier: GPL-2.0-or-later
// The one TCP connection to the chat server, as the core sees it: it opens, closes and sends.
// The window implements it over a TCP or TLS link and reports the socket's events to ClientCore
// (ClientSocketConnecting, ClientSocketConnect, ClientSocketError, ClientSocketDisconnect) and
// hands it the bytes it read (Receive): the core never reads from the socket itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

// Why a server's certificate was not trusted.
enum class TTlsFault { Expired, NotYetValid, SelfSigned, WrongName, Untrusted };

// A TLS link refused before anything was sent on it: what was wrong with the certificate, or
// that it is not the one the user trusted, and the SHA-256 of the one the server showed (64
// lower-case hex digits).
struct TTlsRefusal {
    std::vector<TTlsFault> Faults; // each once, in the order of the enum
    bool PinChanged = false;       // not the certificate stored with the session
    std::string Fingerprint;
    bool operator==(const TTlsRefusal&) const = default;
};

class IConnection {
public:
    virtual ~IConnection() = default;

    // How the next Open secures the link: plain TCP, or TLS whose certificate is checked
    // against the system's authorities and the host name; a certificate the user trusted
    // (its SHA-256, lower-case hex, or empty) is taken instead, and only that one.
    virtual void SetSecurity(bool tls, const std::string& trustedFingerprint) = 0;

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
