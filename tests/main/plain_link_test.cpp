// SPDX-License-Identifier: GPL-2.0-or-later
// Plain TCP without Qt Network, against real sockets on 127.0.0.1: the events in the order a
// session relies on, the last words of a server that closes, writes larger than the system
// takes at once, and what each system error means to the session.
#include "client_socket.h"
#include "plain_link.h"
#include "raw_socket.h"

#include <QDeadlineTimer>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <string>
#include <vector>

namespace ivok {
namespace {

// A link whose events are written down as words, in order.
struct LinkRig {
    std::vector<std::string> Events;
    TPlainLink Link{Recorder(), 256 * 1024};

    TLinkEvents Recorder() {
        TLinkEvents events;
        events.HostFound = [this] { Events.push_back("host found"); };
        events.Connected = [this] { Events.push_back("connected"); };
        events.ReadyRead = [this] {
            if (Events.empty() || Events.back() != "ready read") {
                Events.push_back("ready read");
            }
        };
        events.Failed = [this](TLinkFailure failure) {
            static const char* const names[] = {"remote closed", "unreachable", "local", "other"};
            Events.push_back(std::string("failed: ") + names[static_cast<int>(failure)]);
        };
        events.Disconnected = [this] { Events.push_back("disconnected"); };
        return events;
    }
    bool WaitFor(const std::string& event, int timeoutMs = 5000) {
        return QTest::qWaitFor(
            [&] { return std::find(Events.begin(), Events.end(), event) != Events.end(); },
            timeoutMs);
    }
    std::string ReadAll() {
        std::string all;
        char buffer[4096];
        while (const std::size_t n = Link.Read(buffer, sizeof buffer)) {
            all.append(buffer, n);
        }
        return all;
    }
};

// A listener whose connections take little at a time, so a client's large write meets a full
// system buffer.
int ListenSmall(int& port) {
    const int listener = test::ListenOnLoopback(port);
    const int small = 4096;
    setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    return listener;
}

// A server on 127.0.0.1 that the test drives by hand: it accepts when told and reads only
// when told, so the client's writes can fill the system's buffers.
struct RawServer {
    int Port = 0;
    int Listener = ListenSmall(Port);
    int Client = -1;
    ~RawServer() {
        if (Client >= 0) {
            close(Client);
        }
        close(Listener);
    }
    // The client connects from the event loop: it runs while the server waits.
    void Accept() {
        pollfd waiting{Listener, POLLIN, 0};
        if (QTest::qWaitFor([&] { return poll(&waiting, 1, 0) == 1; }, 5000)) {
            Client = accept4(Listener, nullptr, nullptr, SOCK_NONBLOCK);
        }
    }
    std::string ReadFor(std::size_t count) {
        std::string got;
        char buffer[65536];
        const QDeadlineTimer deadline(20000);
        while (got.size() < count && !deadline.hasExpired()) {
            QTest::qWait(1); // the client writes the rest from its event loop
            const ssize_t n = recv(Client, buffer, sizeof buffer, 0);
            if (n == 0) {
                break;
            }
            if (n > 0) {
                got.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return got;
    }
};

// A link and a server by hand; Connect joins them.
class PlainLink : public testing::Test {
protected:
    bool Connect(const QString& host = QStringLiteral("127.0.0.1")) {
        Rig.Link.Connect(host, static_cast<std::uint16_t>(Server.Port));
        Server.Accept();
        return Rig.WaitFor("connected");
    }
    RawServer Server;
    LinkRig Rig;
};

TEST_F(PlainLink, AServerThatSpeaksAndClosesIsHeardToItsLastWordThenDisconnects) {
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(Rig.Link.IsConnected());

    ASSERT_TRUE(test::SendAll(Server.Client, "Welcome\r\nYou are kicked\r\n"));
    close(Server.Client);
    Server.Client = -1;
    ASSERT_TRUE(Rig.WaitFor("disconnected"));
    EXPECT_EQ(Rig.Events, (std::vector<std::string>{"host found", "connected", "ready read",
                                                    "failed: remote closed", "disconnected"}));
    EXPECT_FALSE(Rig.Link.IsConnected());
    // What came before the close is still there for the reader.
    EXPECT_EQ(Rig.ReadAll(), "Welcome\r\nYou are kicked\r\n");
}

TEST_F(PlainLink, AWriteLargerThanTheSystemTakesLeavesWholeAndInOrder) {
    ASSERT_TRUE(Connect());
    std::string big(32 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>('a' + i % 23);
    }
    // Far more than the system's buffers hold while the server does not read.
    Rig.Link.Write(big);
    Rig.Link.Write("quit\r\n");
    const std::string got = Server.ReadFor(big.size() + 6);
    EXPECT_EQ(got.size(), big.size() + 6);
    EXPECT_TRUE(got == big + "quit\r\n");
}

TEST_F(PlainLink, ADisconnectSendsWhatWasQueuedFirst) {
    ASSERT_TRUE(Connect());
    Rig.Link.Write(std::string(4 * 1024 * 1024, 'x') + "quit\r\n");
    Rig.Link.Disconnect();
    const std::string got = Server.ReadFor(4 * 1024 * 1024 + 6);
    EXPECT_EQ(got.size(), 4U * 1024 * 1024 + 6);
    EXPECT_TRUE(got.ends_with("quit\r\n"));
    ASSERT_TRUE(Rig.WaitFor("disconnected"));
    char byte = 0;
    QTest::qWait(20);
    EXPECT_EQ(recv(Server.Client, &byte, 1, 0), 0) << "the client closed its side";
}

TEST_F(PlainLink, ConnectingFailsWithTheReasonAndNeverConnects) {
    int freePort = 0;
    close(test::ListenOnLoopback(freePort)); // nobody listens there now
    const struct {
        const char* Name;
        QString Host;
        std::vector<std::string> Events;
    } cases[] = {
        {"refused", QStringLiteral("127.0.0.1"), {"host found", "failed: unreachable"}},
        {"no name", QString(), {"failed: unreachable"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LinkRig rig;
        rig.Link.Connect(c.Host, static_cast<std::uint16_t>(freePort));
        ASSERT_TRUE(rig.WaitFor(c.Events.back()));
        QTest::qWait(20);
        EXPECT_EQ(rig.Events, c.Events);
        EXPECT_FALSE(rig.Link.IsConnected());
    }
}

TEST_F(PlainLink, ANameIsLookedUpAndEachOfItsAddressesTried) {
    // "localhost" has ::1 first on many systems; the server listens on 127.0.0.1 only.
    ASSERT_TRUE(Connect(QStringLiteral("localhost")));
    EXPECT_EQ(Rig.Events, (std::vector<std::string>{"host found", "connected"}));
}

TEST_F(PlainLink, AnAbortedLinkSaysNothingMoreAndConnectsAgain) {
    // Given up while the name is looked up, and while connected with text unread.
    Rig.Link.Connect(QStringLiteral("localhost"), static_cast<std::uint16_t>(Server.Port));
    Rig.Link.Abort();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(test::SendAll(Server.Client, "text"));
    ASSERT_TRUE(Rig.WaitFor("ready read"));
    Rig.Link.Abort();
    close(Server.Client);
    Server.Client = -1;
    QTest::qWait(50);
    EXPECT_EQ(Rig.Events, (std::vector<std::string>{"host found", "connected", "ready read"}));
    EXPECT_EQ(Rig.Link.Available(), 0U);
}

TEST_F(PlainLink, ALinkGoneDuringItsLookupIsNeverToldTheAnswer) {
    // The answer comes from the lookup's thread after the link is gone (a sanitizer build sees
    // any touch of it).
    for (int i = 0; i < 20; ++i) {
        auto link = std::make_unique<TPlainLink>(TLinkEvents{}, 1024);
        link->Connect(QStringLiteral("localhost"), 4000);
    }
    QTest::qWait(200);
    SUCCEED();
}

TEST_F(PlainLink, EachSystemErrorMeansWhatItDoesToTheSession) {
    const struct {
        int Error;
        TLinkFailure Failure;
    } cases[] = {
        {ECONNRESET, TLinkFailure::RemoteClosed},
        {EPIPE, TLinkFailure::RemoteClosed},
        {ECONNREFUSED, TLinkFailure::Unreachable},
        {ETIMEDOUT, TLinkFailure::Unreachable},
        {ENETUNREACH, TLinkFailure::Unreachable},
        {EHOSTUNREACH, TLinkFailure::Unreachable},
        {EACCES, TLinkFailure::Local},
        {EMFILE, TLinkFailure::Local},
        {EADDRINUSE, TLinkFailure::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkFailureOf(c.Error), c.Failure) << c.Error;
    }
}

TEST(ClientSocketErrors, ALinksFailureIsTheSessionsErrorOrItsDisconnection) {
    const struct {
        TLinkFailure Failure;
        bool WasConnected;
        std::optional<TSocketError> Kind;
    } cases[] = {
        {TLinkFailure::RemoteClosed, true, std::nullopt},
        {TLinkFailure::RemoteClosed, false, std::nullopt},
        {TLinkFailure::Unreachable, false, TSocketError::Connect},
        {TLinkFailure::Unreachable, true, TSocketError::Receive},
        {TLinkFailure::Local, false, TSocketError::Connect},
        {TLinkFailure::Local, true, TSocketError::General},
        {TLinkFailure::Other, false, TSocketError::General},
        {TLinkFailure::Other, true, TSocketError::General},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TClientSocket::ErrorKind(c.Failure, c.WasConnected), c.Kind)
            << static_cast<int>(c.Failure) << " " << c.WasConnected;
    }
}

} // namespace
} // namespace ivok
