// SPDX-License-Identifier: GPL-2.0-or-later
// ClientSocket: the one TCP connection, over a plain or a TLS link (link.h). Its five events
// (connecting, connect, read, error, disconnect) are delivered from the event loop, one at a time
// and in order, so a modal dialog opened by one handler still sees the events that follow it.
// Events of a connection that was closed are dropped.
#pragma once

#include "client_core.h"
#include "connection.h"
#include "link.h"
#include "plain_link.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace ivok {

class TClientSocket : public QObject, public IConnection {
    Q_OBJECT
public:
    // What the socket takes from the system ahead of the window; past it a flood waits in the
    // system and in the server, so memory does not grow with it.
    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    explicit TClientSocket(QObject* parent = nullptr);
    ~TClientSocket() override;

    void SetSecurity(bool tls, const std::string& trustedFingerprint) override;
    void Open(const std::string& host, std::uint16_t port) override;
    void Close() override;
    bool IsOpen() const override { return Opened; }
    void Send(std::string_view bytes) override;
    // Takes at most `capacity` waiting bytes into `buffer`; returns how many (0: none waiting,
    // or the read limit reached). The window hands what it took to the core.
    std::size_t Read(char* buffer, std::size_t capacity);

    std::function<void()> OnConnecting;
    std::function<void()> OnConnect;
    std::function<void()> OnRead;
    std::function<void(TSocketError)> OnError;
    std::function<void()> OnDisconnect;
    // The TLS link was refused before anything was sent on it; no other event of this
    // connection follows.
    std::function<void(const TTlsRefusal&)> OnTlsRefused;

    // The error event a link's failure gives; nothing for the remote close, which is reported
    // as a disconnection.
    static std::optional<TSocketError> ErrorKind(TLinkFailure failure, bool wasConnected);

    // The link of the connection open now, or of the last one.
    ILink& Link() { return *Current; }

    // Once reads after this have taken `bytes` (0: no limit), they report nothing waiting
    // until the limit is lifted, so one read event cannot hold the window for long.
    void LimitReads(std::size_t bytes);
    // Received bytes not read yet.
    bool HasWaiting() const;
    // Runs the read event again from the event loop, after what is queued by now (keys).
    void PostRead();

private:
    // Runs `handler` from the event loop, unless this connection is closed by then.
    void Post(std::function<void()> handler);
    void Refuse(TTlsRefusal refusal);

    TLinkEvents Events();
    void ReportConnect();

    // Plain TCP unless the session asks for TLS. The TLS link, which loads the network module
    // and the TLS library, is made only for a session that asks for it.
    TPlainLink Plain;
    std::unique_ptr<ILink> Secure;
    ILink* Current = &Plain;
    bool Tls = false;
    std::string Trusted;
    bool Refused = false; // this connection's certificate was refused
    bool Opened = false;
    bool WasConnected = false;
    quint64 Generation = 0;
    std::size_t ReadLimit = 0;
    bool ReadPosted = false; // a read event is queued and has not run yet
    std::size_t ReadSoFar = 0;
};

} // namespace ivok
