// SPDX-License-Identifier: GPL-2.0-or-later
// The socket's bounded read buffer: while the window is busy a flood waits in the system and in
// the server, not in the client; once the window reads again, all of it arrives, in order.
#include "client_socket.h"
#include "error_output.h"
#include "module_loader.h"
#include "net_loader.h"
#include "scripted_server.h"
#include "secure_link.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ivok {
namespace {

TEST(ClientSocketReadBuffer, AFloodWaitsOutsideTheClientAndAllOfItArrives) {
    constexpr qint64 kFlood = 8 * 1024 * 1024;
    // The byte pattern repeats every 251 bytes, which divides no power of two, so a lost, doubled
    // or swapped block shows up as a mismatch. At offset 65536, for example, the byte is 65536 %
    // 251 = 25, not 0 again.
    QByteArray flood(kFlood, '\0');
    for (qint64 i = 0; i < kFlood; ++i) {
        flood[i] = static_cast<char>(i % 251);
    }
    test::TScriptedServer server;
    ASSERT_NE(server.Port(), 0);
    TClientSocket socket;
    std::string received;
    bool busy = true;
    // As the window does: at most 64 KB per read event, the rest in later events.
    socket.OnRead = [&] {
        // Returning without reading leaves the bytes in the socket's buffer, which is what lets it
        // fill up to its bound.
        if (busy) {
            return;
        }
        char buffer[kReadMax];
        socket.LimitReads(64 * 1024);
        // Read gives 0 once the limit is used up or nothing is left, and either ends the loop.
        // HasWaiting below tells the two cases apart.
        while (const std::size_t n = socket.Read(buffer, sizeof buffer)) {
            received.append(buffer, n);
        }
        socket.LimitReads(0);
        if (socket.HasWaiting()) {
            // The tail of the flood may bring no further arrival to raise an event, so the handler
            // asks for the next one itself. Without this the transfer could stop after one 64 KB
            // portion.
            socket.PostRead();
        }
    };
    socket.Open("127.0.0.1", server.Port());
    ASSERT_TRUE(server.WaitForConnectionNow(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.Link().IsConnected(); }, 5000));

    server.Send(flood.toStdString());
    QTest::qWait(500);
    // The lower bound shows that the flood did reach the socket; with nothing received, the upper
    // bound would hold for no reason.
    EXPECT_GT(socket.Link().Available(), 0U);
    EXPECT_LE(socket.Link().Available(), TClientSocket::kReadBufferBytes);

    busy = false;
    // Read events raised while busy were spent on the early return, so reading has to be started
    // again by hand.
    socket.PostRead();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return received.size() == static_cast<std::size_t>(kFlood); }, 20000))
        << received.size();
    // Comparing inside EXPECT_TRUE keeps a failure from printing two 8 MB strings.
    EXPECT_TRUE(received == flood.toStdString());
    socket.Close();
}

// A connected server for the cases below.
struct TConnected {
    // Declared before Socket and so destroyed after it: the server outlives the client's end of
    // the connection.
    test::TScriptedServer Server;
    TClientSocket Socket;
    // Reports failure as a bool because ASSERT macros work only in functions returning void;
    // callers wrap the call in ASSERT_TRUE. It returns true only when both the server and the
    // client's link have seen the connection.
    bool Open() {
        if (Server.Port() == 0) {
            return false;
        }
        Socket.Open("127.0.0.1", Server.Port());
        if (!Server.WaitForConnectionNow(5000)) {
            return false;
        }
        return QTest::qWaitFor([&] { return Socket.Link().IsConnected(); }, 5000);
    }
};

TEST(ClientSocketLines, ATypedLineIsNotHeldBackForAnEarlierOnesAcknowledgement) {
    TConnected c;
    ASSERT_TRUE(c.Open());
    QTest::qWait(20); // the connected notice runs from the event loop
    EXPECT_TRUE(c.Socket.Link().LowDelay());
}

TEST(ClientSocketReadEvents, OneReadEventWaitsInTheQueueAtATime) {
    TConnected c;
    ASSERT_TRUE(c.Open());
    int reads = 0;
    c.Socket.OnRead = [&] { ++reads; };
    // The second round shows that a delivered read makes room for a new one: the count goes to 1,
    // then 2, and would stay at 1 if the first request still counted as queued.
    for (int round = 1; round <= 2; ++round) {
        c.Socket.PostRead();
        c.Socket.PostRead();
        c.Socket.PostRead();
        QTest::qWait(20);
        EXPECT_EQ(reads, round) << "asked three times, read once";
    }
    // A read still queued when the connection closes belongs to it: the next one reads.
    c.Socket.PostRead();
    c.Socket.Close();
    c.Socket.Open("127.0.0.1", c.Server.Port());
    ASSERT_TRUE(c.Server.WaitForConnectionNow(5000));
    c.Socket.PostRead();
    QTest::qWait(20);
    // Two reads from the rounds and one from the new connection. A stale read delivered as well
    // would make 4, and a new request swallowed by the old one would leave 2.
    EXPECT_EQ(reads, 3);
    c.Socket.Close();
}

// TLS comes from the network module; without it a TLS session cannot connect and says so, and a
// plain one works as before.
TEST(ClientSocketModule, WithoutTheNetworkModuleATlsSessionFailsToConnectAndAPlainOneWorks) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    UseModuleFolder(empty.path());
    // Puts the module folder back even when an ASSERT leaves the test early, so later tests find
    // the module again. Being declared before the server and the socket, it runs after both are
    // gone.
    struct TRestore {
        ~TRestore() { UseModuleFolder(QStringLiteral(IVOK_MODULE_DIR)); }
    } restore;
    test::TScriptedServer server;
    ASSERT_NE(server.Port(), 0);
    TClientSocket socket;
    std::vector<TSocketError> errors;
    int connects = 0;
    socket.OnError = [&](TSocketError kind) { errors.push_back(kind); };
    socket.OnConnect = [&] { ++connects; };
    {
        test::TErrorOutput output;
        socket.SetSecurity(true, "");
        socket.Open("127.0.0.1", server.Port());
        // Runs the event loop so that the error, or a connection that should not happen, has time
        // to show before the checks.
        QTest::qWait(50);
        EXPECT_EQ(output.Text(),
                  QStringLiteral("ivok: the network module cannot be loaded: ivok-net.so was not "
                                 "found (looked for %1/ivok-net.so). TLS sessions cannot connect; "
                                 "plain ones work as before.\n")
                      .arg(empty.path())
                      .toStdString());
    }
    EXPECT_EQ(errors, std::vector<TSocketError>{TSocketError::Connect});
    EXPECT_EQ(server.Connections, 0) << "nothing went out in the clear instead";

    // The same socket is used again, so this also checks that a failed TLS attempt does not stop a
    // later plain session.
    socket.SetSecurity(false, "");
    socket.Open("127.0.0.1", server.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return connects == 1; }, 5000));
    socket.Close();
}

TEST(ClientSocketModule, ATlsSessionConnectsThroughTheModulesLink) {
    test::TScriptedServer server;
    ASSERT_NE(server.Port(), 0);
    TClientSocket socket;
    socket.SetSecurity(true, "");
    socket.Open("127.0.0.1", server.Port());
    EXPECT_EQ(NetModuleProblem(), QString());
    // A pointer cast gives null when the link is of another type, so null is the passing result
    // here.
    EXPECT_EQ(dynamic_cast<TPlainLink*>(&socket.Link()), nullptr)
        << "a TLS session is not left on the plain link";
    EXPECT_TRUE(server.WaitForClient(5000));
    socket.Close();
}

// One row of the table: the errors as Qt reports them and the faults expected from them. Name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct TlsFaultCase {
    const char* Name;
    std::vector<QSslError::SslError> Errors;
    std::vector<TTlsFault> Faults;
};

class ClientSocketTlsFaults : public testing::TestWithParam<TlsFaultCase> {};

TEST_P(ClientSocketTlsFaults, EachFaultOnceInOrder) {
    QList<QSslError> errors;
    for (const QSslError::SslError error : GetParam().Errors) {
        errors.push_back(QSslError(error));
    }
    EXPECT_EQ(TSecureLink::TlsFaults(errors), GetParam().Faults);
}

// The rows cover joining and ordering as well as plain mapping. Two different issuer errors give
// one Untrusted, and in the last row a name mismatch listed first and last comes out once, after
// Expired and SelfSigned, so the result does not follow the order of the input.
INSTANTIATE_TEST_SUITE_P(
    Errors, ClientSocketTlsFaults,
    testing::Values(
        TlsFaultCase{"Expired", {QSslError::CertificateExpired}, {TTlsFault::Expired}},
        TlsFaultCase{"NotYetValid", {QSslError::CertificateNotYetValid}, {TTlsFault::NotYetValid}},
        TlsFaultCase{"SelfSigned", {QSslError::SelfSignedCertificate}, {TTlsFault::SelfSigned}},
        TlsFaultCase{"SelfSignedInChain",
                     {QSslError::SelfSignedCertificateInChain},
                     {TTlsFault::SelfSigned}},
        TlsFaultCase{"WrongName", {QSslError::HostNameMismatch}, {TTlsFault::WrongName}},
        TlsFaultCase{
            "UnknownIssuer",
            {QSslError::UnableToGetLocalIssuerCertificate, QSslError::CertificateUntrusted},
            {TTlsFault::Untrusted}},
        TlsFaultCase{"SeveralInTheirOrder",
                     {QSslError::HostNameMismatch, QSslError::SelfSignedCertificate,
                      QSslError::CertificateExpired, QSslError::HostNameMismatch},
                     {TTlsFault::Expired, TTlsFault::SelfSigned, TTlsFault::WrongName}}),
    [](const testing::TestParamInfo<TlsFaultCase>& info) { return info.param.Name; });

} // namespace
} // namespace ivok
