// SPDX-License-Identifier: GPL-2.0-or-later
// Misbehaving clients: garbage, endless lines, half lines, clients that vanish mid-login or never
// read. The server stays up, bounds what it holds, and drops only the misbehaving connection.

#include "raw_socket.h"
#include "sim_test_support.h"

#include <QSignalSpy>

#include <random>
#include <vector>

namespace qelsim::test {
namespace {

class QelSimRobustness : public ::testing::Test {
protected:
    void start(ServerConfig config = testConfig()) {
        server = startServer(std::move(config));
        ann = std::make_unique<TestClient>(server->port());
        ASSERT_TRUE(ann->logIn("ann", "x"));
    }

    // The server still works: a new user can log in and talk with ann.
    void expectServerHealthy() {
        TestClient probe(server->port());
        ASSERT_TRUE(probe.logIn("probe", "x"));
        ASSERT_TRUE(ann->skipPast("<Qel> probe comes in !\r\n"));
        probe.sendLine("still here");
        EXPECT_TRUE(ann->expect("<probe> still here\r\n"));
        probe.sendLine("quit");
        EXPECT_TRUE(ann->expect("<Qel> probe leaves the room.\r\n"));
    }

    std::unique_ptr<QelServer> server;
    std::unique_ptr<TestClient> ann;
};

TEST_F(QelSimRobustness, GarbageBeforeLoginEndsOnlyThatConnection) {
    start();
    TestClient bad(server->port());
    std::mt19937 rng(7);
    QByteArray garbage;
    for (int i = 0; i < 256 * 1024; ++i) {
        garbage += static_cast<char>(rng() & 0xFF);
    }
    bad.send(garbage);
    EXPECT_TRUE(bad.waitClosed()); // its lines are bad logins: three failures
    expectServerHealthy();
}

TEST_F(QelSimRobustness, GarbageAfterLoginIsJustOddTalk) {
    start();
    TestClient bob(server->port());
    ASSERT_TRUE(bob.logIn("bob", "x"));
    ASSERT_TRUE(ann->expect("<Qel> bob comes in !\r\n"));
    std::mt19937 rng(11);
    QByteArray garbage;
    for (int i = 0; i < 64 * 1024; ++i) {
        const char c = static_cast<char>(rng() & 0xFF);
        garbage += c == '\xff' ? '\xfe' : c; // keep telnet commands out of the way
    }
    bob.send(garbage + "\r\nquit\r\n");
    EXPECT_TRUE(ann->skipPast("<Qel> bob leaves the room.\r\n"));
    expectServerHealthy();
}

TEST_F(QelSimRobustness, MegabyteLineIsCutToTheLineLimit) {
    ServerConfig config = testConfig();
    config.maxLineBytes = 1024;
    start(std::move(config));
    ann->send(QByteArray(1 << 20, 'x'));
    ann->send(QByteArray(1 << 20, 'y') + "\r\n");
    EXPECT_TRUE(ann->expect("<ann> " + QByteArray(1024, 'x') + "\r\n"));
    ann->sendLine("short");
    EXPECT_TRUE(ann->expect("<ann> short\r\n"));
}

TEST_F(QelSimRobustness, MegabyteLoginLineIsABadLogin) {
    start();
    TestClient bad(server->port());
    ASSERT_TRUE(bad.expect("<Qel> Login: "));
    bad.send(QByteArray(1 << 20, 'a') + "\r\n");
    EXPECT_TRUE(bad.expect("<Qel> Invalid name: use 1 to 8 letters and digits.\r\n<Qel> Login: "));
}

TEST_F(QelSimRobustness, HalfLinesWaitForTheirEnd) {
    start();
    TestClient bob(server->port());
    ASSERT_TRUE(bob.expect("<Qel> Login: "));
    for (char c : QByteArray("bob\r\n")) {
        bob.send(QByteArray(1, c)); // one segment per byte
    }
    ASSERT_TRUE(bob.expect("<Qel> Password:\xff\xfb\x01"));
    bob.sendLine("x");
    ASSERT_TRUE(bob.skipPast("Hall topic : Test topic\r\n"));
    ASSERT_TRUE(ann->expect("<Qel> bob comes in !\r\n"));
    bob.send("hel");
    bob.send("lo wor");
    bob.send("ld\r");
    bob.send("\n");
    EXPECT_TRUE(ann->expect("<bob> hello world\r\n"));
}

TEST_F(QelSimRobustness, DisconnectMidLoginIsForgottenQuietly) {
    start();
    QSignalSpy closed(server.get(), &QelServer::connectionClosed);
    for (const QByteArray& partial : {QByteArray(), QByteArray("bob\r\n"), QByteArray("bo")}) {
        const int before = static_cast<int>(closed.count());
        TestClient bob(server->port());
        ASSERT_TRUE(bob.expect("<Qel> Login: "));
        bob.send(partial);
        bob.socket().abort();
        ASSERT_TRUE(waitUntil([&] { return closed.count() > before; }));
    }
    EXPECT_EQ(server->connectionCount(), 1);
    EXPECT_TRUE(ann->expectNothingElse()); // no arrival, no departure
    expectServerHealthy();
}

// A plain socket with a small receive buffer that logs in and then never reads a byte: a
// QTcpSocket would read on behalf of the test.
int connectSilentClient(quint16 port) {
    const int fd = ivok::test::ConnectToLoopback(port, 4096);
    if (fd >= 0 && !ivok::test::SendAll(fd, "slow\r\nx\r\n")) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_F(QelSimRobustness, ClientThatNeverReadsIsDroppedWhenItsBacklogIsFull) {
    ServerConfig config = testConfig();
    config.maxOutputBytes = 64 * 1024;
    start(std::move(config));
    QSignalSpy dropped(server.get(), &QelServer::connectionDropped);
    const int fd = connectSilentClient(server->port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(ann->skipPast("<Qel> slow comes in !\r\n"));

    // ann talks in big lines; everything goes to slow too, which never takes it.
    const QByteArray line(1000, 'z');
    const QByteArray gone("<Qel> slow disconnects\r\n");
    bool seen = false;
    for (int round = 0; round < 2000 && !seen; ++round) {
        for (int i = 0; i < 20; ++i) {
            ann->sendLine(line);
        }
        waitUntil([&] { return ann->received().contains(gone); }, 10);
        seen = ann->received().contains(gone);
        if (!seen) {
            ann->received() = ann->received().right(64); // ann's own echoes pile up otherwise
        }
    }
    ::close(fd);
    ASSERT_TRUE(seen);
    ASSERT_GE(dropped.count(), 1);
    EXPECT_TRUE(dropped.at(0).at(0).toString().contains("output backlog"));
    ann->sendLine("marker"); // ann's lines are handled in order: its echo comes after the rest
    ASSERT_TRUE(ann->skipPast("<ann> marker\r\n"));
    expectServerHealthy();
}

TEST_F(QelSimRobustness, SilentConnectionIsDroppedBeforeTheLoginTimeout) {
    ServerConfig config = testConfig();
    config.nameTimeoutMs = 1000;
    start(std::move(config));
    QSignalSpy dropped(server.get(), &QelServer::connectionDropped);
    // One that gave its name has the whole login time for its password.
    TestClient typing(server->port());
    ASSERT_TRUE(typing.expect("<Qel> Login: "));
    typing.sendLine("bob");
    ASSERT_TRUE(typing.skipPast("Password:"));
    TestClient silent(server->port());
    ASSERT_TRUE(silent.expect("<Qel> Login: "));
    EXPECT_TRUE(silent.waitClosed());
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toString(), "no login name in time");
    EXPECT_TRUE(typing.isOpen());
    typing.sendLine("x");
    EXPECT_TRUE(typing.skipPast("<Qel> Welcome, bob!\r\n"));
    EXPECT_TRUE(ann->isOpen());
}

TEST_F(QelSimRobustness, OneAddressHoldsFewConnectionsThatHaveNotLoggedIn) {
    ServerConfig config = testConfig();
    config.maxPendingPerAddress = 2;
    start(std::move(config));
    std::vector<std::unique_ptr<TestClient>> waiting;
    for (int i = 0; i < 2; ++i) {
        waiting.push_back(std::make_unique<TestClient>(server->port()));
        ASSERT_TRUE(waiting.back()->expect("<Qel> Login: "));
    }
    TestClient third(server->port());
    EXPECT_TRUE(third.expect("<Qel> Too many connections from your address, try again later.\r\n"));
    EXPECT_TRUE(third.waitClosed());
    // Logged-in users do not count: once one of them logs in, a place is free again.
    waiting[0]->sendLine("bob");
    ASSERT_TRUE(waiting[0]->skipPast("Password:"));
    waiting[0]->sendLine("x");
    ASSERT_TRUE(waiting[0]->skipPast("<Qel> Welcome, bob!\r\n"));
    TestClient fourth(server->port());
    EXPECT_TRUE(fourth.expect("<Qel> Login: "));
    EXPECT_TRUE(ann->isOpen());
}

TEST_F(QelSimRobustness, ConnectionThatNeverLogsInIsDropped) {
    ServerConfig config = testConfig();
    config.loginTimeoutMs = 200;
    start(std::move(config));
    QSignalSpy dropped(server.get(), &QelServer::connectionDropped);
    TestClient idle(server->port());
    ASSERT_TRUE(idle.expect("<Qel> Login: "));
    EXPECT_TRUE(idle.waitClosed());
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toString(), "no login in time");
    EXPECT_TRUE(ann->isOpen()); // logged-in users are not timed out
}

TEST_F(QelSimRobustness, ConnectionsBeyondTheLimitAreTurnedAway) {
    ServerConfig config = testConfig();
    config.maxClients = 2;
    start(std::move(config));
    TestClient second(server->port());
    ASSERT_TRUE(second.expect("<Qel> Login: "));
    TestClient third(server->port());
    EXPECT_TRUE(third.expect("<Qel> The server is full, try again later.\r\n"));
    EXPECT_TRUE(third.waitClosed());
    second.socket().abort();
    ASSERT_TRUE(waitUntil([&] { return server->connectionCount() == 1; }));
    TestClient fourth(server->port());
    EXPECT_TRUE(fourth.expect("<Qel> Login: "));
}

} // namespace
} // namespace qelsim::test
