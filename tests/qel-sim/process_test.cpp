// SPDX-License-Identifier: GPL-2.0-or-later
// The qel-sim program itself: its options, the port line scripts read, and a login through it.

#include "sim_test_support.h"

#include <QProcess>
#include <QRegularExpression>

namespace qelsim::test {
namespace {

// Runs the built program as a child process and checks it from outside: the port it prints, a
// login through that port, and its exit codes and messages for bad options and for help.
TEST(QelSimProcess, ServesOnThePortItAnnounces) {
    app();
    QProcess sim;
    sim.start(QEL_SIM_BINARY, {"--port", "0", "--account", "demo:pw", "--bots", "2", "--seed", "3",
                               "--deterministic", "--topic", "Demo room", "--quiet"});
    ASSERT_TRUE(sim.waitForStarted(kWaitMs));
    QRegularExpressionMatch match;
    ASSERT_TRUE(waitUntil([&] {
        // peek() leaves the output in the buffer, so a line that arrives in pieces is matched
        // whole on a later turn. The newline in the pattern keeps a half-written number, such as
        // 43 of 43210, from being taken as the port.
        match = QRegularExpression("qel-sim listening on port (\\d+)\n")
                    .match(QString::fromLatin1(sim.peek(4096)));
        return match.hasMatch();
    }));
    const quint16 port = match.captured(1).toUShort();
    {
        // The inner block disconnects the client before the program is told to stop.
        TestClient demo(port);
        ASSERT_TRUE(demo.expect("<Qel> Login: "));
        demo.sendLine("demo");
        ASSERT_TRUE(demo.expect("<Qel> Password:\xff\xfb\x01"));
        demo.sendLine("pw");
        ASSERT_TRUE(demo.expect("\xff\xfc\x01\r\n<Qel> Welcome, demo!\r\n"
                                "<Qel> Hall topic : Demo room\r\n"));
        demo.sendLine("who all");
        // The three users are demo and the two bots.
        ASSERT_TRUE(demo.skipPast("<Qel> There are 3 users.\r\n"));
    }
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(kWaitMs));
}

TEST(QelSimProcess, BadOptionsExitWithAMessage) {
    app();
    QProcess sim;
    sim.start(QEL_SIM_BINARY, {"--bots", "99"});
    ASSERT_TRUE(sim.waitForFinished(kWaitMs));
    // A refused option ends the program with code 2; help ends it with 0.
    EXPECT_EQ(sim.exitCode(), 2);
    EXPECT_TRUE(sim.readAllStandardError().contains("--bots"));
}

TEST(QelSimProcess, HelpListsTheOptions) {
    app();
    QProcess sim;
    sim.start(QEL_SIM_BINARY, {"--help"});
    ASSERT_TRUE(sim.waitForFinished(kWaitMs));
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_TRUE(sim.readAllStandardOutput().contains("--deterministic"));
}

} // namespace
} // namespace qelsim::test
