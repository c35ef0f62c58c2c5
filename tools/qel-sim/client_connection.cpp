// SPDX-License-Identifier: GPL-2.0-or-later
#include "client_connection.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <vector>

namespace qelsim {

namespace {
constexpr qint64 kReadChunk = 16384;
constexpr qint64 kSocketReadBuffer = 65536;
} // namespace

std::string ClientConnection::hostText(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return (isV4 ? QHostAddress(v4) : address).toString().toStdString();
}

ClientConnection::ClientConnection(QTcpSocket* socket, std::size_t maxLineBytes,
                                   qint64 maxOutputBytes, int closeGraceMs, QObject* parent)
    : QObject(parent), socket_(socket), lines_(maxLineBytes), maxOutput_(maxOutputBytes),
      closeGraceMs_(closeGraceMs) {
    socket_->setParent(this);
    // Kept now: once the socket is closed its peer address is gone.
    peerHost_ = hostText(socket_->peerAddress());
    // Qt would otherwise buffer whatever the peer sends, without limit.
    socket_->setReadBufferSize(kSocketReadBuffer);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    closeTimer_.setSingleShot(true);
    connect(&closeTimer_, &QTimer::timeout, this, [this] { drop("did not close in time"); });
    connect(socket_, &QTcpSocket::readyRead, this, &ClientConnection::onReadyRead);
    // Queued, so that a drop inside send() never re-enters the room that is sending.
    connect(socket_, &QTcpSocket::disconnected, this, &ClientConnection::onDisconnected,
            Qt::QueuedConnection);
}

void ClientConnection::onReadyRead() {
    while (socket_->bytesAvailable() > 0) {
        const QByteArray chunk = socket_->read(kReadChunk);
        if (!accepting()) {
            continue; // a closing connection's input is read and thrown away
        }
        std::vector<std::string> complete;
        lines_.feed(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size())),
                    complete);
        for (const std::string& line : complete) {
            if (!accepting()) {
                break;
            }
            emit lineReceived(this, line);
        }
    }
}

void ClientConnection::send(const std::string& bytes) {
    if (stage_ == Stage::Gone) {
        return;
    }
    socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket_->flush();
    if (socket_->bytesToWrite() > maxOutput_) {
        drop("output backlog over " + QString::number(maxOutput_) + " bytes (client not reading)");
    }
}

void ClientConnection::close() {
    if (!accepting()) {
        return;
    }
    stage_ = Stage::Closing;
    socket_->disconnectFromHost();
    if (socket_->state() != QAbstractSocket::UnconnectedState) {
        closeTimer_.start(closeGraceMs_);
    }
}

void ClientConnection::drop(const QString& reason) {
    if (stage_ == Stage::Gone) {
        return;
    }
    stage_ = Stage::Gone;
    closeTimer_.stop();
    emit dropped(this, reason);
    socket_->abort();
    // abort() from an unconnected state emits nothing; make sure the server hears of it.
    QMetaObject::invokeMethod(this, &ClientConnection::onDisconnected, Qt::QueuedConnection);
}

void ClientConnection::onDisconnected() {
    if (finished_) {
        return;
    }
    finished_ = true;
    closeTimer_.stop();
    emit finished(this);
}

} // namespace qelsim
