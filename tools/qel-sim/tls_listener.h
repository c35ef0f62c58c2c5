// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

namespace qelsim {

// A listener whose connections speak TLS: each one is handed on (nextPendingConnection, then
// newConnection) only once its handshake is done; one that fails it, or does not finish it in
// time, is dropped unseen.
class TlsListener : public QTcpServer {
    Q_OBJECT
public:
    TlsListener(QSslCertificate certificate, QSslKey key, int handshakeTimeoutMs,
                QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslCertificate certificate_;
    QSslKey key_;
    int handshakeTimeoutMs_;
};

// Reads a PEM certificate and its PEM private key (RSA or EC). False, with why in `error`.
bool loadTlsFiles(const QString& certFile, const QString& keyFile, QSslCertificate& certificate,
                  QSslKey& key, QString& error);

} // namespace qelsim
