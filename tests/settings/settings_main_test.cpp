// SPDX-License-Identifier: GPL-2.0-or-later
#include "child_process.h"
#include "settings.h"
#include "settings_error.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace ivok {
namespace {

// Each test starts with an empty folder and a Store already opened there. A test that needs a
// settings file writes it before the first read.
class MainParamTest : public test::SettingsFileTest {};

// A new record is not the same as the defaults: Autorun is false here but true after a read
// without a file. The lists are null until ReadMainParam fills the record, so they must not be
// used before that.
TEST_F(MainParamTest, NewRecordIsAllZero) {
    const TMainParam p;
    EXPECT_TRUE(p.KeepAliveCmd.empty() && p.DefaultConfiguration.empty() && p.Title.empty());
    EXPECT_FALSE(p.Autorun || p.LoginWin || p.UseESC || p.ShowStatus);
    EXPECT_EQ(p.PositionIVOK, TRect32{});
    EXPECT_EQ(p.CompletionKey, 0);
    EXPECT_EQ(p.Configurations, nullptr);
}

TEST_F(MainParamTest, DefaultsWithoutAFile) {
    TMainParam p;
    Store.ReadMainParam(p);
    EXPECT_EQ(p.PositionIVOK, (TRect32{50, 50, 257, 650}));
    EXPECT_EQ(p.PositionAway, (TRect32{50, 308, 77, 838}));
    EXPECT_TRUE(p.Autorun);
    EXPECT_TRUE(p.LoginWin);
    EXPECT_TRUE(p.UseESC);
    EXPECT_FALSE(p.MoveAllWin || p.AwayWin || p.ShowStatus || p.AskforLog || p.AutoLog);
    EXPECT_EQ(p.WavFile, "");
    EXPECT_EQ(p.Title, "");
    EXPECT_EQ(p.KeepAliveMinutes, 0);
    // Two characters, a backslash and the letter n, not a line break.
    EXPECT_EQ(p.KeepAliveCmd, "\\n");
    EXPECT_EQ(p.CompletionKey, VK_SQUARE);
    EXPECT_EQ(p.TellKey, VK_TAB);
    EXPECT_EQ(p.BeepMode, 1);
    EXPECT_EQ(p.UDMode, 1);
    EXPECT_EQ(p.DefaultConfiguration, "");
    // A missing list reads as one empty name, not as an empty list. Code that goes through the
    // names has to expect it.
    EXPECT_EQ(*p.Configurations, NameList{""});
    EXPECT_EQ(*p.Styles, NameList{""});
    // Reading alone must not create the file.
    EXPECT_FALSE(std::filesystem::exists(Tmp.File("SETTINGS.OCF")));
}

TEST_F(MainParamTest, WriteOrderAndForms) {
    TMainParam p;
    Store.ReadMainParam(p);
    p.DefaultConfiguration = "C_Home";
    p.Autorun = false;
    p.AutoLog = true;
    p.ShowStatus = true;
    p.KeepAliveMinutes = 10;
    p.KeepAliveCmd = "";
    // Needed for the beep mode below: without a sound file, mode 2 would not survive the write.
    p.WavFile = "/snd/ding.wav";
    p.CompletionKey = VK_TAB;
    p.TellKey = VK_SQUARE;
    p.BeepMode = 2;
    p.UDMode = 2;
    *p.Configurations = {"C_Home", "", "C_Work"};
    *p.Styles = {"S_Default"};
    // Title is read from the file but never written, so it must be absent from the text below. The
    // window positions are absent too, since WritePositions stores them.
    p.Title = "never written";
    Store.WriteMainParam(p);
    // The order of the lines is part of the check. The completion key and the tell key share one
    // line: Tab for completion and the square key for tells give CompletionMode=2. The empty name
    // between two sessions is kept as ",,".
    EXPECT_EQ(Content(), "[Main]\n"
                         "DefaultConfiguration=C_Home\n"
                         "Autorun=no\n"
                         "AskforLog=no\n"
                         "AutoLog=yes\n"
                         "UseESC=yes\n"
                         "LoginWin=yes\n"
                         "MoveAllWin=no\n"
                         "AwayWin=no\n"
                         "ShowStatus=yes\n"
                         "KeepAlive=10,\n"
                         "WavFile=/snd/ding.wav\n"
                         "CompletionMode=2\n"
                         "BeepMode=2\n"
                         "UDMode=2\n"
                         "AllConfigurations=C_Home,,C_Work\n"
                         "AllStyles=S_Default\n");

    TMainParam back;
    Store.ReadMainParam(back);
    EXPECT_EQ(back.CompletionKey, VK_TAB);
    EXPECT_EQ(back.TellKey, VK_SQUARE);
    EXPECT_EQ(back.BeepMode, 2);
    EXPECT_EQ(back.KeepAliveMinutes, 10);
    // "KeepAlive=10," holds an empty command, which must stay empty and not turn into the default.
    EXPECT_EQ(back.KeepAliveCmd, "");
    EXPECT_EQ(*back.Configurations, (NameList{"C_Home", "", "C_Work"}));
}

// The section and key names are in another case than the one written, and still match. UDMode=x
// gives 2, although a missing key gives 1, so an unknown value is not treated like a missing one.
// The blank after the comma of KeepAlive is not part of the command.
TEST_F(MainParamTest, ReadRules) {
    WriteFile("[main]\n"
              "autorun=\n"
              "LoginWin=YES\n"
              "BeepMode=2\n"
              "UDMode=x\n"
              "CompletionMode=1 \n"
              "KeepAlive=5, say hi\n"
              "PositionIVOK=1,2\n"
              "Title=My chat\n");
    TMainParam p;
    Store.ReadMainParam(p);
    EXPECT_FALSE(p.Autorun); // present and empty is not the default
    EXPECT_TRUE(p.LoginWin);
    EXPECT_EQ(p.BeepMode, 1); // no sound file
    EXPECT_EQ(p.UDMode, 2);
    EXPECT_EQ(p.CompletionKey, VK_SQUARE);
    EXPECT_EQ(p.KeepAliveMinutes, 5);
    EXPECT_EQ(p.KeepAliveCmd, "say hi");
    // Only the first two numbers are there. The other two keep what the record held, here zeros,
    // and do not take the default 257 and 650.
    EXPECT_EQ(p.PositionIVOK, (TRect32{1, 2, 0, 0})); // a new record keeps zeros
    EXPECT_EQ(p.Title, "My chat");

    // A beep mode without a sound file is written back as 1.
    Store.WriteMainParam(p);
    TMainParam back;
    Store.ReadMainParam(back);
    EXPECT_EQ(back.BeepMode, 1);
    EXPECT_NE(Content().find("BeepMode=1\n"), std::string::npos);
}

// Copying a record copies the pointers to its lists, not the names. A name added through one copy
// is seen in the other, and a later read has to refill the same list, or the copies would drift
// apart.
TEST_F(MainParamTest, CopiesShareTheListsAndRereadsKeepThem) {
    WriteFile("[Main]\nAllConfigurations=C_a,C_b\n");
    TMainParam current;
    Store.ReadMainParam(current);
    const auto lists = current.Configurations;
    TMainParam handOver = current;
    handOver.Configurations->push_back("C_new");
    EXPECT_EQ(current.Configurations->back(), "C_new");
    Store.ReadMainParam(current);
    // Compares the pointers, not the names: the read must not put a new list in the record.
    EXPECT_EQ(current.Configurations, lists);
    // C_new was never written to the file, so the read removes it, and the copy sees that as well.
    EXPECT_EQ(*handOver.Configurations, (NameList{"C_a", "C_b"}));
}

TEST_F(MainParamTest, PositionsThroughASecondHandle) {
    TMainParam p;
    Store.ReadMainParam(p);
    TSettings shortLived;
    shortLived.OpenSettings(Tmp.Path());
    shortLived.WritePositions({10, 20, 200, 300}, {1, 2, 3, 4});
    // The record still holds the positions read before the other handle stored new ones. Writing
    // it must not put those old values back.
    Store.WriteMainParam(p);
    TMainParam back;
    Store.ReadMainParam(back);
    EXPECT_EQ(back.PositionIVOK, (TRect32{10, 20, 200, 300}));
    EXPECT_EQ(back.PositionAway, (TRect32{1, 2, 3, 4}));
    // The last two numbers change places in the file: {10, 20, 200, 300} is written as
    // 10,20,300,200. Searching backwards from position 0 can match only there, so this checks the
    // start of the file.
    EXPECT_EQ(Content().rfind("[Main]\nPositionIVOK=10,20,300,200\nPositionAway=1,2,4,3\n", 0), 0u);
}

// If the defaults were saved over a file that exists but cannot be read, the user's sessions would
// be lost. The store therefore keeps the writes of the run in memory and leaves the disk alone.
TEST_F(MainParamTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* what;
        const char* reason;
        bool folder = false;
        bool pipe = false;
        mode_t mode = 0644; // of a regular file
    };
    // A plain open of a named pipe waits for a writer, so a store that did not look at the file
    // type first would hang in that case. The write-only file could take a write but cannot be
    // read, so it counts as unreadable too.
    const Case cases[] = {
        {"a folder", "Is a directory", true},
        {"a named pipe", "Not a regular file", false, true},
        {"unreadable", "Permission denied", false, false, 0000},
        {"write-only", "Permission denied", false, false, 0200},
    };
    const std::string sessions = "[Main]\nAllConfigurations=C_a\n[C_a]\nServer=far\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const std::string path = tmp.File("SETTINGS.OCF");
        if (c.folder) {
            std::filesystem::create_directory(path);
        } else if (c.pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        } else {
            tmp.Write("SETTINGS.OCF", sessions);
            ::chmod(path.c_str(), c.mode);
        }
        // As a user: root could read the file.
        EXPECT_TRUE(test::InChild([&] {
            test::BecomeUnprivileged(tmp.Path());
            // A fatal failure in the helper ends only the helper. Without this return the rest
            // would run with the wrong rights, and root can read the files that should be
            // unreadable.
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
            TSettings store;
            store.OpenSettings(tmp.Path());
            EXPECT_EQ(store.CheckFiles(),
                      (std::vector<TFileProblem>{
                          {false, "Unable to read the settings file " + path + " (" + c.reason +
                                      ").\nIVOK starts with the default settings and writes "
                                      "nothing to this file until it ends."}}));

            TMainParam p;
            store.ReadMainParam(p);
            EXPECT_TRUE(p.Autorun);
            EXPECT_EQ(*p.Configurations, NameList{""});
            // Every write of the run, also through a handle opened later, stays in memory.
            p.Autorun = false;
            EXPECT_NO_THROW(store.WriteMainParam(p));
            EXPECT_NO_THROW(
                store.WriteConfigParam("C_a", TConfigParam{"", "near", "1", "", "", "", ""}));
            TSettings atClose;
            atClose.OpenSettings(tmp.Path());
            EXPECT_NO_THROW(atClose.WritePositions({1, 2, 3, 4}, {5, 6, 7, 8}));
            TMainParam back;
            store.ReadMainParam(back);
            // The default is true and the file on disk is unchanged, so this value can only come
            // from memory.
            EXPECT_FALSE(back.Autorun);
        }));

        // Back in the parent, which kept its own rights. The child's memory is gone, so these
        // checks see only what reached the disk.
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(S_ISDIR(st.st_mode), c.folder);
        EXPECT_EQ(S_ISFIFO(st.st_mode), c.pipe);
        if (c.folder) {
            EXPECT_TRUE(std::filesystem::is_empty(path));
        }
        if (!c.folder && !c.pipe) {
            // Has to come before the chmod below, which opens the file so that its text can be
            // read even without root.
            EXPECT_EQ(st.st_mode & 0777, c.mode);
            ::chmod(path.c_str(), 0600);
            EXPECT_EQ(tmp.Read("SETTINGS.OCF"), sessions);
        }
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(tmp.Path())) {
            files += entry.path().filename() == "config" ? 0 : 1;
        }
        // Only SETTINGS.OCF itself: no lock file and no temporary copy may be left beside it. The
        // configuration folder is not counted.
        EXPECT_EQ(files, 1);
    }
}

TEST_F(MainParamTest, LeftoverCopiesAreRemovedAtStart) {
    WriteFile("[Main]\nAutorun=no\n");
    Tmp.Write("SETTINGS.OCF.saving-Ab12Cd", "[Main]\nAutorun=yes\n");
    EXPECT_EQ(Store.CheckFiles(), std::vector<TFileProblem>{});
    EXPECT_FALSE(std::filesystem::exists(Tmp.File("SETTINGS.OCF.saving-Ab12Cd")));
    // The copy said yes. It is thrown away and its values are not taken over, as the write may
    // have been cut off.
    EXPECT_EQ(Content(), "[Main]\nAutorun=no\n");
}

TEST_F(MainParamTest, LeftoverCopiesAreLeftToAWriteUnderWayUnlessOld) {
    WriteFile("[Main]\nAutorun=no\n");
    Tmp.Write("SETTINGS.OCF.saving-Fresh0", "[Main]\n");
    Tmp.Write("SETTINGS.OCF.saving-Old000", "[Main]\n");
    // One time for the last access and one for the last change, both 120 seconds back, which is
    // old enough for the copy to count as abandoned.
    const timeval twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimes(Tmp.File("SETTINGS.OCF.saving-Old000").c_str(), twoMinutesAgo), 0);
    // Another program is writing: it holds the lock.
    const int lock = ::open(Tmp.File("SETTINGS.OCF.lock").c_str(), O_RDONLY | O_CREAT, 0600);
    // This kind of lock belongs to the opened file and not to the process, so it also holds off
    // the store, which opens the lock file for itself.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    // Must return while the lock is held. The test frees it only afterwards, so waiting for it
    // here would never end.
    EXPECT_EQ(Store.CheckFiles(), std::vector<TFileProblem>{});
    EXPECT_TRUE(std::filesystem::exists(Tmp.File("SETTINGS.OCF.saving-Fresh0")));
    EXPECT_FALSE(std::filesystem::exists(Tmp.File("SETTINGS.OCF.saving-Old000")));
    ::close(lock);
    EXPECT_EQ(Store.CheckFiles(), std::vector<TFileProblem>{});
    // Closing the only descriptor freed the lock. With no write under way the fresh copy is
    // removed too, whatever its age.
    EXPECT_FALSE(std::filesystem::exists(Tmp.File("SETTINGS.OCF.saving-Fresh0")));
    EXPECT_EQ(Content(), "[Main]\nAutorun=no\n");
}

// Opening a folder that does not exist and reading from it raise no error and give the defaults.
// Only the write throws, unlike with a file that cannot be read, where writes stay in memory.
TEST_F(MainParamTest, RefusedWriteStopsAtTheFirstKey) {
    TSettings lost;
    lost.OpenSettings(Tmp.File("no/such/dir"));
    TMainParam p;
    lost.ReadMainParam(p);
    EXPECT_THROW(lost.WriteMainParam(p), SettingsWriteError);
}

} // namespace
} // namespace ivok
