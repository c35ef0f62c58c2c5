// SPDX-License-Identifier: GPL-2.0-or-later
#include "tls_listener.h"

#include <QFile>
#include <QSslSocket>
#include <QTimer>

namespace qelsim {

// Holds back each accepted socket until its TLS handshake succeeds, then queues it and announces
// it as QTcpServer does for plain ones. A failed or overdue handshake ends in the drop handler
// instead. The certificate and key are set before the handshake starts, because it needs them.
TlsListener::TlsListener(QSslCertificate certificate, QSslKey key, int handshakeTimeoutMs,
                         QObject* parent)
    : QTcpServer(parent), certificate_(std::move(certificate)), key_(std::move(key)),
      handshakeTimeoutMs_(handshakeTimeoutMs) {}

void TlsListener::incomingConnection(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(certificate_);
    socket->setPrivateKey(key_);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
    connect(socket, &QSslSocket::encrypted, this, [this, socket] {
        // The socket is queued before the signal, since a slot that calls nextPendingConnection at
        // once must find it.
        addPendingConnection(socket);
        emit newConnection();
    });
    // A client that refuses the certificate, or never finishes the handshake, goes unseen.
    const auto drop = [socket] {
        // Once encrypted, the socket belongs to whoever took it from the queue, so later errors
        // and the expired timer must leave it alone.
        if (!socket->isEncrypted()) {
            socket->abort();
            socket->deleteLater();
        }
    };
    connect(socket, &QAbstractSocket::errorOccurred, socket, drop);
    if (handshakeTimeoutMs_ > 0) {
        QTimer::singleShot(handshakeTimeoutMs_, socket, drop);
    }
    socket->startServerEncryption();
}

bool loadTlsFiles(const QString& certFile, const QString& keyFile, QSslCertificate& certificate,
                  QSslKey& key, QString& error) {
    QFile cert(certFile);
    if (!cert.open(QIODevice::ReadOnly)) {
        error = "--tls-cert: cannot read " + certFile;
        return false;
    }
    certificate = QSslCertificate(&cert, QSsl::Pem);
    if (certificate.isNull()) {
        error = "--tls-cert: no PEM certificate in " + certFile;
        return false;
    }
    QFile keyIn(keyFile);
    if (!keyIn.open(QIODevice::ReadOnly)) {
        error = "--tls-key: cannot read " + keyFile;
        return false;
    }
    const QByteArray pem = keyIn.readAll();
    // QSslKey must be told the algorithm and comes out null on a mismatch, so EC is tried first
    // and then RSA.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa}) {
        key = QSslKey(pem, algorithm, QSsl::Pem);
        if (!key.isNull()) {
            return true;
        }
    }
    error = "--tls-key: no PEM private key (EC or RSA) in " + keyFile;
    return false;
}

} // namespace qelsim
