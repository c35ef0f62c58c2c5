// SPDX-License-Identifier: GPL-2.0-or-later
#include "sim_test_support.h"

#include <algorithm>

namespace qelsim::test {

// Supplies the pieces the tests share: one application object, a ready server configuration and a
// client that collects bytes. pull() moves whatever the socket holds to the end of received_, and
// the checks wait on that buffer and remove what they accept from its front. logIn() and
// expectNothingElse() are built from those checks, so they too depend on earlier output having
// been consumed.
QCoreApplication& app() {
    // QCoreApplication keeps references to argc and argv, so they have to live as long as it does.
    // Being constructed last, it is also destroyed first.
    static int argc = 1;
    static char name[] = "qel_sim_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

QByteArray crlf(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

ServerConfig testConfig() {
    ServerConfig config;
    // Port 0 lets the system pick a free port, so tests running side by side do not collide;
    // clients ask server->port() for the result.
    config.port = 0;
    config.guest = true;
    config.deterministic = true;
    config.hallTopic = "Test topic";
    return config;
}

std::unique_ptr<QelServer> startServer(ServerConfig config) {
    app();
    auto server = std::make_unique<QelServer>(std::move(config));
    if (!server->listen()) {
        // The failure is recorded but the server is still returned, so callers never get a null
        // pointer.
        ADD_FAILURE() << "listen: " << server->errorString().toStdString();
    }
    return server;
}

TestClient::TestClient(quint16 port) {
    app();
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { pull(); });
    bool connected = false;
    const auto watch =
        QObject::connect(&socket_, &QTcpSocket::connected, [&connected] { connected = true; });
    socket_.connectToHost(QHostAddress::LocalHost, port);
    // A server that answers and closes at once may be gone before the state is looked at.
    waitUntil([&] { return connected || socket_.state() == QAbstractSocket::UnconnectedState; });
    // The handler refers to the local flag, so it must be removed before the constructor returns.
    QObject::disconnect(watch);
}

void TestClient::pull() {
    received_ += socket_.readAll();
}

void TestClient::send(const QByteArray& bytes) {
    socket_.write(bytes);
    // Writes out at once what the socket accepts, without waiting for the next turn of the event
    // loop.
    socket_.flush();
}

::testing::AssertionResult TestClient::expect(const QByteArray& bytes) {
    waitUntil([&] {
        pull();
        // Stops early once the bytes can no longer match. When "abc" is expected, "ab" keeps
        // waiting but "ax" fails at once, not after the full time limit.
        return received_.size() >= bytes.size() || !bytes.startsWith(received_);
    });
    if (!received_.startsWith(bytes)) {
        return ::testing::AssertionFailure()
               << "expected next: " << ::testing::PrintToString(bytes.toStdString())
               << "\n but got: " << ::testing::PrintToString(received_.toStdString());
    }
    // Bytes beyond the match stay for the next check.
    received_.remove(0, bytes.size());
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TestClient::expectStamped(const QByteArray& bytes) {
    waitUntil([&] {
        pull();
        // A stamp such as "12:34:56 " is nine bytes long, including the space.
        return received_.size() >= 9;
    });
    const QByteArray stamp = received_.left(9);
    // The size comes first, so that the indexing stays within the bytes received.
    const bool ok = stamp.size() == 9 && stamp[2] == ':' && stamp[5] == ':' && stamp[8] == ' ' &&
                    std::all_of(stamp.begin(), stamp.end(), [](char c) {
                        return (c >= '0' && c <= '9') || c == ':' || c == ' ';
                    });
    if (!ok) {
        return ::testing::AssertionFailure() << "expected a time stamp, got: "
                                             << ::testing::PrintToString(received_.toStdString());
    }
    received_.remove(0, 9);
    return expect(bytes);
}

bool TestClient::skipPast(const QByteArray& text) {
    const bool found = waitUntil([&] {
        pull();
        return received_.contains(text);
    });
    if (found) {
        received_.remove(0, received_.indexOf(text) + text.size());
    }
    return found;
}

::testing::AssertionResult TestClient::logIn(const QByteArray& login, const QByteArray& password) {
    if (auto r = expect("<Qel> Login: "); !r) {
        return r;
    }
    sendLine(login);
    if (auto r = expect("<Qel> Password:\xff\xfb\x01"); !r) {
        return r;
    }
    sendLine(password);
    // Skips in two steps, to the label and then to the end of its line, so any topic text will do.
    if (!skipPast("<Qel> Hall topic : ") || !skipPast("\r\n")) {
        return ::testing::AssertionFailure() << "no welcome for " << login.toStdString();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TestClient::expectNothingElse() {
    // A bare "set" changes nothing and has a fixed answer. Anything the server sent this client
    // earlier stands in front of that answer and makes expect() fail. The client must be logged
    // in, or the word would be taken as a login or password.
    sendLine("set");
    return expect("<Qel> Usage: set away on, set away off, set client NAME VERSION\r\n");
}

bool TestClient::waitClosed() {
    return waitUntil([this] {
        // Reading on each turn keeps the last lines before the close available to later checks.
        pull();
        return socket_.state() == QAbstractSocket::UnconnectedState;
    });
}

} // namespace qelsim::test
