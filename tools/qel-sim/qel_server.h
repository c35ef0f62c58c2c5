// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "accounts.h"
#include "bot_cast.h"
#include "chat_room.h"
#include "sim_clock.h"

#include <QHostAddress>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace qelsim {

class ClientConnection;

struct ServerConfig {
    QHostAddress host{QHostAddress::LocalHost};
    quint16 port = 4000; // 0: any free port
    bool guest = false;  // any new login gets in with any password
    AccountStore accounts;
    int bots = 0;
    std::uint32_t seed = 1;
    // No timers for the bots and a virtual clock: bots act once after each line of talk from a
    // logged-in user (commands such as "who all" leave them still), and the clock moves one
    // second per received line.
    bool deterministic = false;
    std::string hallTopic = "Welcome to the Qel simulator";
    std::size_t maxLineBytes = 1024;
    qint64 maxOutputBytes = 1 << 20;
    int maxClients = 64;
    // A connection that has not logged in: it must give its login name within nameTimeoutMs
    // (so silent connections cannot hold the server's places) and finish the login within
    // loginTimeoutMs; one address may hold at most maxPendingPerAddress such connections.
    int nameTimeoutMs = 10000;
    int loginTimeoutMs = 120000;
    int maxPendingPerAddress = 8;
    int closeGraceMs = 10000;
    bool verbose = false; // log connections and logins (never passwords) to stderr
    // With a certificate and its key, every connection speaks TLS from its first byte.
    QSslCertificate tlsCertificate;
    QSslKey tlsKey;
    bool tls() const { return !tlsCertificate.isNull() && !tlsKey.isNull(); }
};

// The Qel chat server: accepts telnet-like clients on one TCP port, runs the login dialogue and
// puts the users who log in into the chat room.
class QelServer : public QObject {
    Q_OBJECT
public:
    explicit QelServer(ServerConfig config, QObject* parent = nullptr);
    ~QelServer() override;

    bool listen();
    QString errorString() const;
    quint16 port() const;

    ChatRoom& room() { return room_; }
    BotCast& bots() { return *bots_; }
    SimClock& clock() { return clock_; }
    int connectionCount() const { return static_cast<int>(connections_.size()); }
    // Lines received from every client so far (what a client sent, whatever its stage).
    int linesReceived() const { return linesReceived_; }

signals:
    // A connection was cut for misbehaving (output backlog, no login in time, ...).
    void connectionDropped(const QString& reason);
    // A connection is closed and forgotten, whatever the reason.
    void connectionClosed();

private:
    void onNewConnection();
    void onLine(ClientConnection* c, const std::string& line);
    void onFinished(ClientConnection* c);
    void loginLine(ClientConnection* c, const std::string& line);
    void passwordLine(ClientConnection* c, const std::string& password);
    bool acceptPassword(std::string& login, const std::string& password) const;
    void failLogin(ClientConnection* c, const std::string& lines, bool askPasswordAgain);
    void replaceOlderSession(const std::string& login);
    void log(const QString& text) const;
    // Connections from this address that have not logged in.
    int pendingFrom(const std::string& host) const;
    void turnAway(QTcpSocket* socket, const char* message, const QString& why);

    ServerConfig config_;
    SimClock clock_;
    ChatRoom room_;
    std::unique_ptr<BotCast> bots_;
    QTcpServer* listener_;
    std::vector<ClientConnection*> connections_;
    int linesReceived_ = 0;
};

} // namespace qelsim
