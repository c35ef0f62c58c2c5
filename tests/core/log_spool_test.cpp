// SPDX-License-Identifier: GPL-2.0-or-later
// The log spool: text past the memory bound goes to a 0600 file and comes back whole and in
// order; lines of an emptied window are forgotten back to what a clear-screen kept.
#include "fakes.h"
#include "log_spool.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace ivok::test {
namespace {

using Texts = std::vector<std::string>;

class SpoolFolder : public testing::Test {
protected:
    TTempFolder Temp{"ivok-core"};
    std::filesystem::path Folder = std::filesystem::path(Temp.Path()) / "ivok";
    static Texts Numbered(const std::string& stem, int count) {
        Texts lines;
        for (int i = 0; i < count; ++i) {
            lines.push_back(stem + " " + std::to_string(i) + " \xe9\r");
        }
        return lines;
    }
};

struct BoundCase {
    const char* Name;
    std::size_t Bound;
    bool Spills;
};

TEST_F(SpoolFolder, EveryLineComesBackInOrderWhereverItWasKept) {
    const BoundCase cases[] = {
        {"every line to the file", 1, true},
        {"a few lines in memory", 100, true},
        {"all in memory", 1 << 20, false},
    };
    const Texts lines = Numbered("line", 300);
    for (const BoundCase& c : cases) {
        TLogSpool spool(Folder, c.Bound);
        std::string expected;
        for (const std::string& line : lines) {
            spool.Append(line);
            expected += line + "\r\n";
        }
        EXPECT_EQ(spool.AllLines(), lines) << c.Name;
        EXPECT_EQ(spool.LineCount(), lines.size()) << c.Name;
        std::string readBack;
        spool.ReadBack([&readBack](std::string_view piece) { readBack += piece; });
        EXPECT_EQ(readBack, expected) << c.Name;
        EXPECT_EQ(!spool.FilePath().empty(), c.Spills) << c.Name;
        if (c.Spills) {
            EXPECT_EQ(spool.FilePath().parent_path(), Folder) << c.Name;
            EXPECT_TRUE(IsLogSpoolName(spool.FilePath().filename().string())) << c.Name;
        }
    }
}

TEST_F(SpoolFolder, TheFileIsTheOwnersAloneAndGoesWithTheSpool) {
    std::filesystem::path path;
    {
        TLogSpool spool(Folder, 16);
        for (const std::string& line : Numbered("x", 10)) {
            spool.Append(line);
        }
        path = spool.FilePath();
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SpoolFolder, ForgettingGoesBackToWhatWasKept) {
    // The bound decides whether the kept point and the forgotten lines are in the file or in
    // memory.
    const BoundCase cases[] = {
        {"both in the file", 1, true},
        {"kept in the file, forgotten partly in memory", 400, true},
        {"both in memory", 1 << 20, false},
    };
    for (const BoundCase& c : cases) {
        TLogSpool spool(Folder, c.Bound);
        const Texts kept = Numbered("kept", 40);
        for (const std::string& line : kept) {
            spool.Append(line);
        }
        spool.Keep();
        for (const std::string& line : Numbered("window", 25)) {
            spool.Append(line);
        }
        EXPECT_EQ(spool.UnkeptLines(), Numbered("window", 25)) << c.Name;
        spool.ForgetUnkept();
        EXPECT_EQ(spool.AllLines(), kept) << c.Name;
        spool.Append("after");
        Texts expected = kept;
        expected.push_back("after");
        EXPECT_EQ(spool.AllLines(), expected) << c.Name;
        EXPECT_EQ(spool.LineCount(), expected.size()) << c.Name;
    }
}

TEST_F(SpoolFolder, ALeftoverNobodyHoldsIsRemovedALiveSpoolIsNot) {
    TLogSpool live(Folder, 1);
    live.Append("still running");
    std::filesystem::create_directories(Folder);
    const std::filesystem::path leftover = Folder / "log-spool-crashed";
    const std::filesystem::path other = Folder / "notes.txt";
    for (const auto& path : {leftover, other}) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    RemoveLeftoverLogSpools(Folder);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(live.FilePath()));
    EXPECT_EQ(live.AllLines(), Texts{"still running"});
}

// Through the core: dropped lines are window text. A clear-screen keeps them with the window's
// lines; a session start forgets them with the window.
TEST(CoreLogDroppedLines, KeptByAClearScreenForgottenByASessionStart) {
    CoreRig rig;
    rig.LogIn();
    rig.Core.LogUpdate(Texts{"", "dropped 1", "dropped 2"});
    rig.Read("one\r\n\x1b[2J\x1b[0;0H\r\n");
    const Texts kept{"", "dropped 1", "dropped 2", "", "one"};
    EXPECT_EQ(rig.Core.LogBuffer(), kept);
    rig.Core.LogUpdate(Texts{"", "dropped 3"});
    EXPECT_EQ(rig.Core.LogBuffer().size(), kept.size() + 2);
    rig.Core.RunSession("C_Home");
    EXPECT_EQ(rig.Core.LogBuffer(), kept);
}

// The lines the window hands back from an append or an insert join the log once each, in the
// order the window dropped them.
TEST(CoreLogDroppedLines, WhatTheWindowHandsBackJoinsTheLogInOrder) {
    CoreRig rig;
    rig.Connect();
    // A refused password: the line goes in at the end of the last one, then an empty line.
    rig.View.DropsToHandBack = {{"", "first"}, {"second"}};
    rig.Read("<Qel> Incorrect password\r\n");
    ASSERT_EQ(rig.View.Inserts, Texts{"<Qel> Incorrect password\r"});
    rig.View.DropsToHandBack = {{}, {"third", "fourth"}, {}};
    rig.Read("a\r\nb\r\nc\r\n");
    EXPECT_EQ(rig.Core.DroppedWindowLines(), (Texts{"", "first", "second", "third", "fourth"}));
    EXPECT_TRUE(rig.View.DropsToHandBack.empty());
}

} // namespace
} // namespace ivok::test
