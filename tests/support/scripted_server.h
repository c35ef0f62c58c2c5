// SPDX-License-Identifier: GPL-2.0-or-later
// The one chat server of the Qt tests: it listens on 127.0.0.1, takes one client at a time, and
// the test speaks for it.
#pragma once

#include "scripted_login.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <string>

namespace ivok::test {

class TScriptedServer : public QObject {
    Q_OBJECT
public:
    TScriptedServer();
    quint16 Port() const { return Server.serverPort(); }
    bool WaitForClient(int timeoutMs = 10000);
    // Waits until `count` clients have connected in all.
    bool WaitForConnections(int count, int timeoutMs = 10000);
    // Waits for the next client without running the event loop: what is queued there stays
    // queued (a test of what a queued event does once the connection has changed).
    bool WaitForConnectionNow(int timeoutMs = 10000);
    // Waits until the bytes received so far contain `text`.
    bool WaitForReceived(const std::string& text, int timeoutMs = 10000);
    void Send(const std::string& bytes);
    void CloseClient();
    bool ClientGone() const;
    std::string Received;
    int Connections = 0;
    // Runs each time bytes arrive (a server that answers by itself).
    std::function<void(TScriptedServer&)> OnReceived;

private:
    QTcpServer Server;
    QPointer<QTcpSocket> Client;
};

// Plays `steps` (each: send, then wait for the client's answer); false when an answer never
// comes.
bool RunScript(TScriptedServer& server, const std::vector<TScriptStep>& steps);
// The whole automatic login, once the client has connected.
bool RunScriptedLogin(TScriptedServer& server, const TScriptedLogin& login);

} // namespace ivok::test
