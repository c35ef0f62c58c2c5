// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Helpers for running a qel-sim server and clients inside one test process, on 127.0.0.1.
// Everything waits by turning the event loop until a condition holds, with a generous limit.

#include "qel_server.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace qelsim::test {

inline constexpr int kWaitMs = 15000;

QCoreApplication& app();

// Turns the event loop until pred() holds or the limit passes; returns pred().
template <typename Pred> bool waitUntil(Pred pred, int timeoutMs = kWaitMs) {
    app();
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired()) {
            return pred();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Lines as the server writes them: each followed by CR LF.
QByteArray crlf(std::initializer_list<const char*> lines);

// A server with a free port; deterministic unless the test says otherwise.
ServerConfig testConfig();
std::unique_ptr<QelServer> startServer(ServerConfig config);

class TestClient {
public:
    explicit TestClient(quint16 port);

    void send(const QByteArray& bytes);
    void sendLine(const QByteArray& line) { send(line + "\r\n"); }

    // Waits until exactly these bytes come next, and consumes them. On a mismatch the test
    // gets a readable failure showing what did come.
    ::testing::AssertionResult expect(const QByteArray& bytes);
    // Like expect(), for a reader who is away: a "HH:MM:SS " time stamp, then the bytes.
    ::testing::AssertionResult expectStamped(const QByteArray& bytes);
    // Waits until the received bytes contain text; consumes everything up to and including it.
    bool skipPast(const QByteArray& text);
    // Logs in through the whole dialogue and consumes the welcome lines.
    ::testing::AssertionResult logIn(const QByteArray& login, const QByteArray& password);
    // Checks that nothing is pending for this client: a probe command's answer comes next.
    ::testing::AssertionResult expectNothingElse();
    bool waitClosed();
    bool isOpen() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    QByteArray& received() { return received_; }
    QTcpSocket& socket() { return socket_; }

private:
    void pull();

    QTcpSocket socket_;
    QByteArray received_;
};

} // namespace qelsim::test
