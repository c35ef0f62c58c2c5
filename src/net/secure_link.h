// SPDX-License-Identifier: GPL-2.0-or-later
// A TLS link over QSslSocket: the certificate's faults and fingerprint are handed to the
// session's handler, which alone decides to go on.
#pragma once

#include "link.h"

#include <QAbstractSocket>
#include <QList>
#include <QSslError>
#include <QSslSocket>

namespace ivok {

class TSecureLink final : public ILink {
public:
    TSecureLink(TLinkEvents events, std::size_t readBufferBytes);

    void Connect(const QString& host, std::uint16_t port) override;
    bool IsConnected() const override;
    bool IsEncrypted() const override { return Socket.isEncrypted(); }
    void SetLowDelay() override;
    bool LowDelay() const override;
    std::size_t Available() const override;
    std::size_t Read(char* buffer, std::size_t capacity) override;
    void Write(std::string_view bytes) override;
    void Flush() override { Socket.flush(); }
    void Disconnect() override { Socket.disconnectFromHost(); }
    void Abort() override;
    void IgnoreFaults() override { Socket.ignoreSslErrors(); }

    // Why a certificate was refused, from the TLS layer's errors: each fault once, in order.
    static std::vector<TTlsFault> TlsFaults(const QList<QSslError>& errors);
    // The SHA-256 of a certificate's DER form, lower-case hex.
    static std::string Fingerprint(const QSslCertificate& certificate);
    static TLinkFailure FailureOf(QAbstractSocket::SocketError error);

private:
    TLinkEvents Events;
    QSslSocket Socket;
    bool Aborting = false; // the socket's own events of an abort are not the session's
};

} // namespace ivok
