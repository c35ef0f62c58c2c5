// SPDX-License-Identifier: GPL-2.0-or-later
// "who all" over a socket: the whole table, its columns, hidden and away users.

#include "roster.h"
#include "sim_test_support.h"
#include "version.h"

#include <QList>
#include <QRegularExpression>

namespace qelsim::test {
namespace {

// Runs a server for each test and compares the bytes that a logged-in client gets back for "who
// all". Setup logs in a guest and then an account holder, and that order is the order of the rows
// the tests expect. A test changes some state, waits until the notices about it have reached the
// clients, asks for the table and picks it apart by column. The waiting matters because the two
// connections are independent and a late notice would end up among the table's lines.
class QelSimWho : public ::testing::Test {
protected:
    void SetUp() override {
        ServerConfig config = testConfig();
        // An account is added for demo and none for ann here, which is why the rows expect the
        // groups "user" and "guest".
        config.accounts.add("demo", "secret");
        server = startServer(std::move(config));
        ann = std::make_unique<TestClient>(server->port());
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a client
        // that is not logged in.
        ASSERT_TRUE(ann->logIn("ann", "x"));
        demo = std::make_unique<TestClient>(server->port());
        ASSERT_TRUE(demo->logIn("demo", "secret"));
        ASSERT_TRUE(ann->expect("<Qel> demo comes in !\r\n"));
    }

    // Reads one whole table (up to its count line) and returns its lines without CR LF.
    QList<QByteArray> readTable(TestClient& c) {
        // Both endings are needed because the count line has a singular form. The check is not
        // fatal since ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(waitUntil([&] {
            return c.received().contains("users.\r\n") || c.received().contains("user.\r\n");
        }));
        // The host's dots are not followed by CR LF, so the first match is the end of the count
        // line. Whatever was still unread before the table would come back as extra lines in
        // front.
        const qsizetype end = c.received().indexOf(".\r\n") + 3;
        // Leaving off the last CR LF keeps split from adding an empty line at the end.
        QList<QByteArray> lines = c.received().left(end - 2).split('\n');
        // Taking the table out of the buffer lets a later check see just what came after it.
        c.received().remove(0, end);
        for (QByteArray& line : lines) {
            line.chop(line.endsWith('\r') ? 1 : 0);
        }
        return lines;
    }

    // Members are destroyed in reverse order, so both clients go before the server they are
    // connected to.
    std::unique_ptr<QelServer> server;
    std::unique_ptr<TestClient> ann;
    std::unique_ptr<TestClient> demo;
};

TEST_F(QelSimWho, TableInFixedColumns) {
    // Ann sends no such line, and the expected marks differ accordingly: '*' for demo, a blank for
    // ann.
    demo->sendLine("set client Ivok " IVOK_VERSION);
    ann->sendLine("join Cafe");
    ASSERT_TRUE(ann->skipPast("Cafe topic : \r\n"));
    ASSERT_TRUE(demo->expect("<Qel> ann joined channel Cafe\r\n"));
    demo->sendLine("who all");
    const QList<QByteArray> lines = readTable(*demo);
    ASSERT_EQ(lines.size(), 5);
    // The header is compared with the client's own constant, so a change on one side alone fails
    // here.
    EXPECT_EQ(lines[0].toStdString(), ivok::kWhoTableHeader);
    EXPECT_EQ(lines[1], QByteArray(65, '-'));
    // Elapsed times vary from run to run, so their shape is checked and not their value.
    const QRegularExpression time("^ *[0-9]+[smhd]$");
    const QRegularExpression onFor("^ *[0-9]+:[0-5][0-9]$");
    struct Row {
        const char* login;
        const char* group;
        const char* channel;
        char mark;
    };
    // The texts are padded to the full eight characters so that the comparison covers the filling
    // blanks too.
    const Row rows[] = {{"ann     ", "guest   ", "Cafe    ", ' '},
                        {"demo    ", "user    ", "Hall    ", '*'}};
    for (int i = 0; i < 2; ++i) {
        const QByteArray& line = lines[2 + i];
        ASSERT_EQ(line.size(), 65) << line.toStdString();
        EXPECT_EQ(line.mid(0, 8), rows[i].login);
        EXPECT_EQ(line[8], ' ');
        EXPECT_EQ(line.mid(9, 8), rows[i].group);
        EXPECT_EQ(line[17], ' ');
        EXPECT_EQ(line.mid(18, 8), rows[i].channel);
        EXPECT_EQ(line[26], ' ');
        EXPECT_TRUE(time.match(QString::fromLatin1(line.mid(27, 6))).hasMatch()) << line.data();
        EXPECT_EQ(line[33], ' ');
        EXPECT_TRUE(onFor.match(QString::fromLatin1(line.mid(34, 6))).hasMatch()) << line.data();
        EXPECT_EQ(line[40], ' ');
        EXPECT_EQ(line[41], rows[i].mark);
        EXPECT_EQ(line.mid(42, 14), QByteArray(14, ' '));
        EXPECT_EQ(line.mid(56), "127.0.0.1");
    }
    EXPECT_EQ(lines[4], "<Qel> There are 2 users.");
    EXPECT_TRUE(demo->expectNothingElse());
}

TEST_F(QelSimWho, IvoksLoginBurstGetsTheTableNext) {
    // What the client sends after the welcome line, in one write.
    demo->send("set client Ivok " IVOK_VERSION "\r\nwho all\r\n");
    EXPECT_TRUE(demo->expect(
        QByteArray(ivok::kWhoTableHeader.data(), qsizetype(ivok::kWhoTableHeader.size())) +
        "\r\n"));
}

TEST_F(QelSimWho, HiddenUserShowsTheHiddenChannelCut) {
    ann->sendLine("hide");
    ASSERT_TRUE(ann->expect("<Qel> You fade into the shadows\r\n"));
    ASSERT_TRUE(demo->expect("<Qel> ann fades into the shadows\r\n"));
    demo->sendLine("who all");
    const QList<QByteArray> lines = readTable(*demo);
    ASSERT_EQ(lines.size(), 5);
    // Row 2 is ann, who logged in first. The channel label is longer than its column and loses its
    // end.
    EXPECT_EQ(lines[2].mid(18, 8), "-HIDDENC");
}

TEST_F(QelSimWho, AwayUserIsMarkedAndEveryLineOfAnAwayReaderIsStamped) {
    demo->sendLine("set away on");
    ASSERT_TRUE(demo->expect("<Qel> You are away\r\n"));
    ASSERT_TRUE(ann->expect("<Qel> demo is away\r\n"));
    demo->sendLine("who all");
    const QList<QByteArray> lines = readTable(*demo);
    ASSERT_EQ(lines.size(), 5);
    const QRegularExpression stamp("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9] $");
    for (const QByteArray& line : lines) {
        EXPECT_TRUE(stamp.match(QString::fromLatin1(line.left(9))).hasMatch()) << line.data();
    }
    // An away reader's lines begin with a nine-character stamp, so each column moves by nine: the
    // login starts at 9 and the idle time at 9 + 27 = 36.
    EXPECT_EQ(lines[2].mid(9, 8), "ann     ");
    EXPECT_EQ(lines[3].mid(9 + 27, 6), "*Away*");
    EXPECT_EQ(lines[4].mid(9), "<Qel> There are 2 users.");
}

} // namespace
} // namespace qelsim::test
