// SPDX-License-Identifier: GPL-2.0-or-later
#include "qel_server.h"

#include "client_connection.h"
#include "tls_listener.h"
#include "wire_format.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace qelsim {

namespace {
// Moves each client from TCP accept through a name and password dialogue into the shared chat
// room. onNewConnection applies the capacity limits, wraps the socket and sends the prompt; after
// that onLine sends each received line to the handler for the connection's stage, and onFinished
// takes the connection out. The stage held by the connection is the only login state, so timers
// and counts read it instead of keeping flags. Bad names and wrong passwords share one failure
// count, which ends the dialogue when it reaches three.
constexpr int kMaxFailures = 3;

std::string str(std::string_view v) {
    return std::string(v);
}
} // namespace

// Members are initialised in the order the class declares them, so config_ must stay first:
// clock_, room_ and listener_ all read it. bots_ is built in the body because it needs the
// finished room.
QelServer::QelServer(ServerConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)), clock_(config_.deterministic),
      room_(clock_, config_.hallTopic),
      listener_(config_.tls() ? new TlsListener(config_.tlsCertificate, config_.tlsKey,
                                                config_.nameTimeoutMs, this)
                              : new QTcpServer(this)) {
    // A bot never takes the name of an account.
    bots_ = std::make_unique<BotCast>(room_, config_.bots, config_.seed, !config_.deterministic,
                                      config_.accounts.logins());
    room_.setObserver(bots_.get());
    connect(listener_, &QTcpServer::newConnection, this, &QelServer::onNewConnection);
}

// bots_ is destroyed before room_, so the room must let go of its observer first. The connections
// are not deleted here and outlive the members; cutting their signals keeps onFinished from
// running on a destroyed room or list.
QelServer::~QelServer() {
    room_.setObserver(nullptr);
    for (ClientConnection* c : connections_) {
        c->disconnect(this);
    }
}

bool QelServer::listen() {
    if (!listener_->listen(config_.host, config_.port)) {
        return false;
    }
    // The bots start only once the port is bound, so a failed listen leaves them idle.
    bots_->start();
    return true;
}

QString QelServer::errorString() const {
    return listener_->errorString();
}

quint16 QelServer::port() const {
    return listener_->serverPort();
}

void QelServer::log(const QString& text) const {
    if (config_.verbose) {
        std::fprintf(stderr, "qel-sim: %s\n", qPrintable(text));
    }
}

// Connections that are closing still take a place under maxClients but are not counted here.
int QelServer::pendingFrom(const std::string& host) const {
    return static_cast<int>(
        std::count_if(connections_.begin(), connections_.end(), [&host](const ClientConnection* c) {
            return (c->stage() == ClientConnection::Stage::Login ||
                    c->stage() == ClientConnection::Stage::Password) &&
                   c->peerHost() == host;
        }));
}

// A refused socket never enters connections_, so its deletion is arranged here. disconnectFromHost
// waits for the message to be written; the timer aborts a peer that doesn't read it, and lapses if
// the socket is deleted sooner.
void QelServer::turnAway(QTcpSocket* socket, const char* message, const QString& why) {
    socket->write(message);
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(config_.closeGraceMs, socket, [socket] { socket->abort(); });
    log("refused a connection: " + why);
}

void QelServer::onNewConnection() {
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket* socket = listener_->nextPendingConnection()) {
        if (static_cast<int>(connections_.size()) >= config_.maxClients) {
            turnAway(socket, "<Qel> The server is full, try again later.\r\n", "server full");
            continue;
        }
        const std::string host = ClientConnection::hostText(socket->peerAddress());
        // The new socket is not in connections_ yet: with a limit of 8, the eighth pending login
        // gets in and the ninth is refused. Zero switches the limit off.
        if (config_.maxPendingPerAddress > 0 && pendingFrom(host) >= config_.maxPendingPerAddress) {
            turnAway(socket, "<Qel> Too many connections from your address, try again later.\r\n",
                     "too many logins under way from " + QString::fromStdString(host));
            continue;
        }
        auto* c = new ClientConnection(socket, config_.maxLineBytes, config_.maxOutputBytes,
                                       config_.closeGraceMs, this);
        connections_.push_back(c);
        connect(c, &ClientConnection::lineReceived, this, &QelServer::onLine);
        connect(c, &ClientConnection::finished, this, &QelServer::onFinished);
        connect(c, &ClientConnection::dropped, this,
                [this](ClientConnection* d, const QString& why) {
                    log(QString("dropped %1 (%2): %3")
                            .arg(QString::fromStdString(d->peerHost()),
                                 QString::fromStdString(d->login()), why));
                    emit connectionDropped(why);
                });
        // Both timers run from the accept, so retries don't extend them. They are never cancelled:
        // the stage test makes a late one harmless, and c as context discards it when the
        // connection is deleted.
        if (config_.nameTimeoutMs > 0) {
            QTimer::singleShot(config_.nameTimeoutMs, c, [c] {
                if (c->stage() == ClientConnection::Stage::Login) {
                    c->drop("no login name in time");
                }
            });
        }
        if (config_.loginTimeoutMs > 0) {
            QTimer::singleShot(config_.loginTimeoutMs, c, [c] {
                if (c->stage() == ClientConnection::Stage::Login ||
                    c->stage() == ClientConnection::Stage::Password) {
                    c->drop("no login in time");
                }
            });
        }
        log("connection from " + QString::fromStdString(c->peerHost()));
        c->send(str(kLoginPrompt));
    }
}

// The room must forget the pointer before it is deleted. deleteLater is used because this runs
// inside a signal of c itself, and connectionClosed comes after the erase so that
// connectionCount() is already lower.
void QelServer::onFinished(ClientConnection* c) {
    room_.disconnect(c);
    connections_.erase(std::remove(connections_.begin(), connections_.end(), c),
                       connections_.end());
    log("closed " + QString::fromStdString(c->peerHost()) +
        (c->login().empty() ? QString() : " (" + QString::fromStdString(c->login()) + ")"));
    c->deleteLater();
    emit connectionClosed();
}

void QelServer::onLine(ClientConnection* c, const std::string& line) {
    ++linesReceived_;
    // Time moves before the line is handled, so everything the line causes carries the new time.
    clock_.advance(1);
    switch (c->stage()) {
    case ClientConnection::Stage::Login:
        loginLine(c, line);
        break;
    case ClientConnection::Stage::Password:
        passwordLine(c, line);
        break;
    case ClientConnection::Stage::InRoom:
        // handleLine stands first in the condition because it must run in both modes; only the
        // bots' step depends on the deterministic setting.
        if (room_.handleLine(c->login(), line) == ChatRoom::LineKind::Talk &&
            config_.deterministic) {
            bots_->step();
        }
        break;
    case ClientConnection::Stage::Closing:
    case ClientConnection::Stage::Gone:
        break;
    }
}

void QelServer::loginLine(ClientConnection* c, const std::string& line) {
    const std::string login = cleanTypedText(line);
    // A blank line only repeats the prompt and costs no failure, unlike an invalid name.
    if (login.empty()) {
        c->send(str(kLoginPrompt));
        return;
    }
    if (!isValidName(login)) {
        failLogin(c, "<Qel> Invalid name: use 1 to 8 letters and digits.\r\n", false);
        return;
    }
    c->setLogin(login);
    c->setStage(ClientConnection::Stage::Password);
    // The telnet WILL ECHO makes the client stop showing what is typed, which hides the password.
    c->send(str(kPasswordPrompt) + str(kWillEcho));
}

// An account name is decided by its password alone and never falls through to the guest rule, even
// with guests allowed. On that path login takes the stored spelling, also when the check fails.
bool QelServer::acceptPassword(std::string& login, const std::string& password) const {
    if (config_.accounts.has(login)) {
        login = config_.accounts.spelling(login);
        return config_.accounts.check(login, password);
    }
    return config_.guest && !bots_->isBotName(login) && !room_.isPresent(login);
}

void QelServer::replaceOlderSession(const std::string& login) {
    for (ClientConnection* other : connections_) {
        if (other->stage() == ClientConnection::Stage::InRoom && sameName(other->login(), login)) {
            // The notice goes out while the old connection still stands for this user in the room.
            // Returning straight after close() also means the loop doesn't continue over a list
            // that closing may have changed.
            room_.notify(login, {"<Qel> You are connected from elsewhere."});
            room_.disconnect(other);
            other->close();
            return;
        }
    }
}

void QelServer::passwordLine(ClientConnection* c, const std::string& password) {
    std::string login = c->login();
    if (!acceptPassword(login, password)) {
        log("incorrect password for " + QString::fromStdString(login));
        failLogin(c, str(kWontEcho) + "\r\n<Qel> Incorrect password\r\n", true);
        return;
    }
    // This must come before c enters the InRoom stage, or the search could find c itself and close
    // it.
    replaceOlderSession(login);
    c->setLogin(login);
    c->setStage(ClientConnection::Stage::InRoom);
    log(QString::fromStdString(login) + " logged in from " + QString::fromStdString(c->peerHost()));
    // WONT ECHO gives the client its local echo back. The topic is free text and may hold a 0xFF
    // byte, which telnet would read as a command unless doubled.
    c->send(str(kWontEcho) + "\r\n<Qel> Welcome, " + login +
            "!\r\n<Qel> Hall topic : " + escapeIac(room_.hallTopic()) + "\r\n");
    const bool isAccount = config_.accounts.has(login);
    room_.enter(NewMember{login, isAccount ? "user" : "guest", c->peerHost(), true}, c);
}

// The stage is left alone, so after a wrong password the next line is another password for the
// same login. Two bad names followed by one wrong password already make three failures.
void QelServer::failLogin(ClientConnection* c, const std::string& lines, bool askPasswordAgain) {
    if (c->addFailure() >= kMaxFailures) {
        c->send(lines + "<Qel> Three failures: login failure\r\n");
        c->close();
        return;
    }
    if (askPasswordAgain) {
        c->send(lines + str(kPasswordPrompt) + str(kWillEcho));
    } else {
        c->send(lines + str(kLoginPrompt));
    }
}

} // namespace qelsim
