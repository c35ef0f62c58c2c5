// SPDX-License-Identifier: GPL-2.0-or-later
#include "scripted_server.h"

#include <QTest>

namespace ivok::test {

// Listens on a loopback port and gathers all that clients send into one string, which
// WaitForReceived searches while the Qt event loop runs. The newest accepted socket is the one
// Send and CloseClient act on; bytes from an earlier one still land in the same string. A script
// alternates directions: it sends a step's text, then waits for the answer before going on.
TScriptedServer::TScriptedServer() {
    Server.listen(QHostAddress::LocalHost, 0);
    connect(&Server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = Server.nextPendingConnection()) {
            Client = socket;
            ++Connections;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                const QByteArray bytes = socket->readAll();
                Received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                if (OnReceived) {
                    OnReceived(*this);
                }
            });
        }
    });
}

bool TScriptedServer::WaitForClient(int timeoutMs) {
    return QTest::qWaitFor([this] { return !Client.isNull(); }, timeoutMs);
}

bool TScriptedServer::WaitForConnections(int count, int timeoutMs) {
    return QTest::qWaitFor([this, count] { return Connections >= count; }, timeoutMs);
}

bool TScriptedServer::WaitForConnectionNow(int timeoutMs) {
    const int before = Connections;
    // The blocking wait emits newConnection itself, so the lambda above has raised Connections by
    // the time the comparison reads it.
    return Server.waitForNewConnection(timeoutMs) && Connections > before;
}

bool TScriptedServer::WaitForReceived(const std::string& text, int timeoutMs) {
    // The search covers the whole of Received, so an answer already there ends the wait at once.
    return QTest::qWaitFor([&] { return Received.find(text) != std::string::npos; }, timeoutMs);
}

void TScriptedServer::Send(const std::string& bytes) {
    if (Client) {
        Client->write(bytes.data(), static_cast<qint64>(bytes.size()));
        Client->flush();
    }
}

void TScriptedServer::CloseClient() {
    if (Client) {
        Client->disconnectFromHost();
    }
}

bool TScriptedServer::ClientGone() const {
    // True before the first client too.
    return Client.isNull() || Client->state() == QAbstractSocket::UnconnectedState;
}

bool RunScript(TScriptedServer& server, const std::vector<TScriptStep>& steps) {
    for (const TScriptStep& step : steps) {
        server.Send(step.Send);
        if (!server.WaitForReceived(step.Await)) {
            return false;
        }
    }
    return true;
}

bool RunScriptedLogin(TScriptedServer& server, const TScriptedLogin& login) {
    return server.WaitForClient() && RunScript(server, LoginScript(login));
}

} // namespace ivok::test
