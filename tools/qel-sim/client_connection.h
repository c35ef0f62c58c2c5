// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "chat_room.h"
#include "line_assembler.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <string>

class QHostAddress;
class QTcpSocket;

namespace qelsim {

// One telnet-like client: turns its bytes into lines and writes what the room sends it. Both
// directions are bounded: input lines are cut at a maximum length, and a client that lets more
// than the output limit pile up unsent (one that never reads) is dropped.
class ClientConnection : public QObject, public MemberLink {
    Q_OBJECT
public:
    enum class Stage { Login, Password, InRoom, Closing, Gone };

    ClientConnection(QTcpSocket* socket, std::size_t maxLineBytes, qint64 maxOutputBytes,
                     int closeGraceMs, QObject* parent = nullptr);

    void send(const std::string& bytes) override;
    void close() override;
    // Ends the connection at once, without flushing; reason says why (for the server's log).
    void drop(const QString& reason);

    Stage stage() const { return stage_; }
    void setStage(Stage stage) { stage_ = stage; }
    const std::string& login() const { return login_; }
    void setLogin(std::string login) { login_ = std::move(login); }
    int failures() const { return failures_; }
    int addFailure() { return ++failures_; }
    const std::string& peerHost() const { return peerHost_; }
    // An address as peerHost() gives it: an IPv4 address mapped into IPv6 as plain IPv4.
    static std::string hostText(const QHostAddress& address);

signals:
    void lineReceived(qelsim::ClientConnection* connection, const std::string& line);
    void dropped(qelsim::ClientConnection* connection, const QString& reason);
    // The socket is closed; emitted once, never from inside send() or close().
    void finished(qelsim::ClientConnection* connection);

private:
    void onReadyRead();
    void onDisconnected();
    bool accepting() const { return stage_ != Stage::Closing && stage_ != Stage::Gone; }

    QTcpSocket* socket_;
    LineAssembler lines_;
    qint64 maxOutput_;
    int closeGraceMs_;
    QTimer closeTimer_;
    Stage stage_ = Stage::Login;
    std::string login_;
    std::string peerHost_;
    int failures_ = 0;
    bool finished_ = false;
};

} // namespace qelsim
