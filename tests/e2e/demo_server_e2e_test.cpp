// SPDX-License-Identifier: GPL-2.0-or-later
// The client against the bundled demo server with scripted users: logs in by itself, fills
// the users list, sends the boot command and writes its log when closed.
#include "away.h"
#include "ivok.h"
#include "name.h"
#include "select.h"
#include "support.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

// Starts the demo server as a process of its own, reads from its output the port it got, and
// points a client window at it. The client then logs in without any input, and the test checks the
// users list, the expanded boot command, its echo in the window and the log file. Each step feeds
// the next: the port goes into the settings, the settings into the window, and the log is looked
// for only after close().
TEST(DemoServer, TheClientLogsInAndSeesTheRoom) {
    QProcess server;
    server.start(QStringLiteral(QEL_SIM_BINARY),
                 {"--port", "0", "--guest", "--bots", "3", "--deterministic", "--quiet"});
    ASSERT_TRUE(server.waitForStarted(10000));
    QString banner;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Output can arrive in pieces; the port is complete only once the line end is there.
            banner += QString::fromUtf8(server.readAllStandardOutput());
            return banner.contains('\n');
        },
        10000));
    // Takes what follows the phrase, without the line end: "listening on port 40123" gives
    // "40123". Without the phrase the result is empty and the next check prints the banner.
    const QString port = banner.section("listening on port ", 1).trimmed();
    ASSERT_FALSE(port.isEmpty()) << banner.toStdString();

    TSettingsText settings;
    settings.Port = port.toUShort();
    settings.BootCmd = "say booted as $LOGIN";
    settings.MainExtra = "LoginWin=yes\r\nAutoLog=yes\r\n";
    TProgramDir dir(settings.Build());
    TModalAnswerer answerer;
    TFormAway away;
    auto form = std::make_unique<TFormIVOK>(dir.Path());
    form->SetDialogs(new TFormSelection(form.get()), new TFormName(form.get()), &away);
    QSignalSpy ended(form.get(), &TFormIVOK::EndProgramRequested);
    form->show();

    // Three scripted users and ann herself make 4 rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindUsersList(*form)->count() >= 4; }, 20000));
    EXPECT_TRUE(FindUsersList(*form)->Rows().contains("ann01"));
    EXPECT_TRUE(form->Core()->LoggedIn());
    EXPECT_EQ(form->Core()->OwnLogin(), "ann");
    EXPECT_EQ(form->Core()->ExpandedBootCmd(), "say booted as ann");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const std::string& line : WindowLines(*form)) {
                // Searched within the line, as the server may put the speaker in front of the
                // text.
                if (line.find("booted as ann") != std::string::npos) {
                    return true;
                }
            }
            return false;
        },
        20000));
    form->close();
    EXPECT_GT(ended.count(), 0);
    EXPECT_TRUE(answerer.Boxes().empty());
    const QStringList logs = QDir(QString::fromStdString(dir.Path()))
                                 .entryList(QStringList{"Ivok - ann - *.txt"}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    EXPECT_NE(dir.ReadFile(logs[0]).find("<Qel> Welcome, ann!"), std::string::npos);
    // Destroyed before the server is killed, so the window never sees the link drop.
    form.reset();
    server.kill();
    server.waitForFinished(10000);
}

} // namespace
} // namespace ivok::test
