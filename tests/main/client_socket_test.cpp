// The socket's bounded read buffer: while the window is busy a flood waits in the system and in
// the server, not in the client; once the window reads again, all of it arrives, in order.
#include "client_socket.h"

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace ivok {
namespace {

TEST(ClientSocketReadBuffer, AFloodWaitsOutsideTheClientAndAllOfItArrives) {
    constexpr qint64 kFlood = 8 * 1024 * 1024;
    QByteArray flood(kFlood, '\0');
    for (qint64 i = 0; i < kFlood; ++i) {
        flood[i] = static_cast<char>(i % 251);
    }
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    TClientSocket socket;
    std::string received;
    bool busy = true;
    // As the window does: at most 64 KB per read event, the rest in later events.
    socket.OnRead = [&] {
        if (busy) {
            return;
        }
        char buffer[kReadMax];
        socket.LimitReads(64 * 1024);
        while (const std::size_t n = socket.Read(buffer, sizeof buffer)) {
            received.append(buffer, n);
        }
        socket.LimitReads(0);
        if (socket.HasWaiting()) {
            socket.PostRead();
        }
    };
    socket.Open("127.0.0.1", server.serverPort());
    ASSERT_TRUE(server.waitForNewConnection(5000));
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return socket.Socket().state() == QAbstractSocket::ConnectedState; }, 5000));

    peer->write(flood);
    QTest::qWait(500);
    EXPECT_GT(socket.Socket().bytesAvailable(), 0);
    EXPECT_LE(socket.Socket().bytesAvailable(), TClientSocket::kReadBufferBytes);

    busy = false;
    socket.PostRead();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return received.size() == static_cast<std::size_t>(kFlood); }, 20000))
        << received.size();
    EXPECT_TRUE(received == flood.toStdString());
    socket.Close();
}

} // namespace
} // namespace ivok
