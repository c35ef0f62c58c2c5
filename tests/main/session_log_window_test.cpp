// SPDX-License-Identifier: GPL-2.0-or-later
// The session log of a long session, through the real window: what the full text window drops
// and what a clear-screen removes reach the log whole and in order by way of the spool file in
// the user's cache folder, which lives only as long as the program.
#include "away.h"
#include "ivok.h"
#include "name.h"
#include "select.h"
#include "support.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace ivok::test {
namespace {

class SessionLogWindow : public TWindowTest {
protected:
    void SetUp() override {
        if (const char* cache = std::getenv("XDG_CACHE_HOME")) {
            SavedCache = cache;
        }
        setenv("XDG_CACHE_HOME", QFile::encodeName(Cache.path()).constData(), 1);
    }
    void TearDown() override {
        TWindowTest::TearDown();
        if (SavedCache) {
            setenv("XDG_CACHE_HOME", SavedCache->c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }
    void Create() { Open("[Main]\r\nAutorun=no\r\n"); }
    std::filesystem::path SpoolFolder() const {
        return std::filesystem::path(QFile::encodeName(Cache.path()).toStdString()) / "ivok";
    }

    QTemporaryDir Cache;
    std::optional<std::string> SavedCache;
};

TEST_F(SessionLogWindow, ALogAfterDroppedLinesAndAClearScreenHoldsEveryLineInOrder) {
    Create();
    Form->SetTextCapacity(4000); // about 100 lines
    TCoreUse core = Form->Core();
    TMainParam preferences = core->MainParam();
    preferences.AutoLog = true;
    core->ApplyOptions(preferences);

    std::vector<std::string> expected{""}; // every shown line begins with a line break
    std::string read;
    for (int i = 0; i < 3000; ++i) {
        if (i == 1500) {
            core->ReceiveRead(read);
            read.clear();
            // The cleared window starts again with its empty first line, then the empty line
            // left of the clear-screen line.
            core->ReceiveRead("\x1b[2J\x1b[0;0H\r\n");
            expected.insert(expected.end(), {"", ""});
        }
        const std::string line = "<bob> line " + std::to_string(i) + " of a long session";
        read += line + "\r\n";
        expected.push_back(line);
        if (read.size() > 4000) {
            core->ReceiveRead(read);
            read.clear();
        }
    }
    core->ReceiveRead(read);

    // The window dropped most lines, keeping none of them itself; the core spooled them.
    EXPECT_LT(FindTextIn(*Form)->LineCount(), 200);
    EXPECT_EQ(FindTextIn(*Form)->DroppedLineCount(), 0u);
    EXPECT_FALSE(core->LogSpool().FilePath().empty());

    core->LogSave("session.txt");
    std::string contents;
    for (const std::string& line : expected) {
        contents += line + "\r\n";
    }
    const std::string written = Dir->ReadFile("session.txt");
    EXPECT_EQ(written.size(), contents.size());
    EXPECT_TRUE(written == contents) << "the log differs from the session's lines";
}

// The full window hands the core the lines it drops: after every read, what the log side holds
// and what the window still shows are every shown line, once each, in order.
TEST_F(SessionLogWindow, TheLogGetsExactlyTheLinesTheWindowDropsInOrder) {
    Create();
    Form->SetTextCapacity(4000);
    TCoreUse core = Form->Core();
    std::vector<std::string> shown{""}; // the window's first, empty line
    for (int read = 0; read < 40; ++read) {
        std::string block;
        for (int i = 0; i < 12; ++i) {
            const std::string line =
                "<bob> read " + std::to_string(read) + " line " + std::to_string(i);
            block += line + "\r\n";
            shown.push_back(line);
        }
        core->ReceiveRead(block);
        std::vector<std::string> lines = core->DroppedWindowLines();
        const std::vector<std::string> kept = FindTextIn(*Form)->Lines();
        lines.insert(lines.end(), kept.begin(), kept.end());
        ASSERT_EQ(lines, shown) << "after read " << read;
    }
    EXPECT_GT(core->DroppedWindowLines().size(), 300u);
    EXPECT_EQ(FindTextIn(*Form)->DroppedLineCount(), 0u);
}

TEST_F(SessionLogWindow, TellsTheAwayWindowDroppedAreAllInTheLog) {
    Create();
    Form->SetTextCapacity(4000);
    Away->Memo->Capacity = 2000;
    TCoreUse core = Form->Core();
    TMainParam preferences = core->MainParam();
    preferences.AwayWin = true;
    preferences.AutoLog = true;
    core->ApplyOptions(preferences);
    core->ReceiveRead("<Qel> You are away\r\n");
    const int tells = 400;
    std::string read;
    for (int i = 0; i < tells; ++i) {
        read += "12:00:00 <Qel> bob tells you: message " + std::to_string(i) + "\r\n";
        if (read.size() > 4000) {
            core->ReceiveRead(read);
            read.clear();
        }
    }
    core->ReceiveRead(read);

    const int kept = static_cast<int>(Away->Lines().size());
    ASSERT_LT(kept, tells);
    EXPECT_EQ(Away->DroppedMessages(), tells - kept);
    EXPECT_EQ(Away->Memo->LineText(0), QString("%1 older messages were dropped").arg(tells - kept));

    core->LogSave("session.txt");
    const std::string log = Dir->ReadFile("session.txt");
    std::size_t at = 0;
    for (int i = 0; i < tells; ++i) {
        const std::string tell =
            "12:00:00 <Qel> bob tells you: message " + std::to_string(i) + "\r\n";
        at = log.find(tell, at);
        ASSERT_NE(at, std::string::npos) << "message " << i << " is not in the log";
    }
}

TEST_F(SessionLogWindow, TheSpoolIsPrivateGoesAtExitAndALeftoverGoesAtTheNextStart) {
    std::filesystem::create_directories(SpoolFolder());
    const std::filesystem::path leftover = SpoolFolder() / "log-spool-Ab12Cd";
    std::ofstream(leftover) << "the log of a run that crashed\r\n";
    ASSERT_TRUE(std::filesystem::exists(leftover));

    Create();
    EXPECT_FALSE(std::filesystem::exists(leftover));

    // Enough dropped text to pass what stays in memory.
    Form->Core()->LogUpdate(std::vector<std::string>(2000, std::string(60, 'x')));
    const std::filesystem::path spool = Form->Core()->LogSpool().FilePath();
    ASSERT_FALSE(spool.empty());
    EXPECT_EQ(spool.parent_path(), SpoolFolder());
    struct stat info {};
    ASSERT_EQ(stat(spool.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_GT(info.st_size, 0);

    Form.reset();
    EXPECT_FALSE(std::filesystem::exists(spool));
}

} // namespace
} // namespace ivok::test
