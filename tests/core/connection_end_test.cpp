// SPDX-License-Identifier: GPL-2.0-or-later
// The end of a connection loses nothing: held lines are shown, the automatic log is written
// whoever ended a logged-in connection, a silent or closing server is told, a log that cannot
// be written whole leaves the old file and says so, and the close runs every step.
#include "close_steps.h"
#include "fakes.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ivok::test {
namespace {

using Texts = std::vector<std::string>;

// Counts occurrences that do not overlap, which equals the number of lines only when the text
// occurs once in each. `containing` must not be empty, or `pos` would never advance.
std::size_t CountLines(const std::string& text, const std::string& containing) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while ((pos = text.find(containing, pos)) != std::string::npos) {
        ++count;
        pos += containing.size();
    }
    return count;
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    // Directory iteration has no fixed order, and the tests compare whole lists.
    std::sort(files.begin(), files.end());
    return files;
}

// --- held lines ---

struct HeldCase {
    const char* Name;
    // Bytes as they arrive from the socket; a line without its "\r\n" is still incomplete.
    std::string Read;
    Texts Shown;
};

class CoreHeldAtDisconnect : public testing::TestWithParam<HeldCase> {};

// The closing notice must come after the held text, so "<bob> whole\r\n<bob> ha" gives the whole
// line, the half line and then the notice. The pending text must be empty afterwards, so that
// nothing can be shown a second time.
TEST_P(CoreHeldAtDisconnect, ShowsTheCompleteLinesAndTheHalfLine) {
    CoreRig rig;
    rig.LogIn();
    rig.Read(GetParam().Read);
    rig.Core.ServerClosed();
    Texts expected = GetParam().Shown;
    expected.emplace_back(kServerClosedNotice);
    EXPECT_EQ(rig.View.Shown(), expected);
    EXPECT_TRUE(rig.Core.PendingText().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoreHeldAtDisconnect,
    testing::Values(HeldCase{"lineAndHalf", "<bob> whole\r\n<bob> ha", {"<bob> whole", "<bob> ha"}},
                    HeldCase{"halfOnly", "<bob> ha", {"<bob> ha"}},
                    HeldCase{"nothingHeld", "<bob> whole\r\n", {"<bob> whole"}}),
    [](const testing::TestParamInfo<HeldCase>& info) { return info.param.Name; });

TEST(CoreHeldAtDisconnectKick, AHeldKickLineEndsTheProgramWithItsMessage) {
    CoreRig rig;
    rig.LogIn();
    rig.Read("<Qel> You are kicked out by bob\r\n<Qel> bye");
    rig.Core.ServerClosed();
    EXPECT_TRUE(rig.View.Ended);
    // An assertion rather than an expectation, because the next line indexes the first message.
    ASSERT_FALSE(rig.View.Messages.empty());
    EXPECT_EQ(rig.View.Messages[0].Text, "<Qel> You are kicked out by bob   ");
}

// --- the automatic log at every end of a logged-in connection ---

struct EndCase {
    const char* Name;
    // False stops at an open socket without the welcome line.
    bool LogIn;
    std::function<void(CoreRig&)> End;
    bool Logged;
};

class CoreAutoLogAtEnd : public testing::TestWithParam<EndCase> {};

// Each way of ending is followed by the program's own close, so a log written at both points would
// show up as a second file or as more than 50 lines.
TEST_P(CoreAutoLogAtEnd, WritesTheSessionOnce) {
    CoreRig rig;
    if (GetParam().LogIn) {
        rig.LogIn();
    } else {
        rig.Connect();
    }
    // The edit also goes into the fake store, so it survives settings being read again.
    rig.SetPreferences([](TMainParam& p) { p.AutoLog = true; });
    std::string lines;
    for (int i = 0; i < 50; ++i) {
        lines += "<bob> line " + std::to_string(i) + "\r\n";
    }
    rig.Read(lines);
    GetParam().End(rig);
    rig.Core.FormClose(); // the program closes after it: no second log
    const auto files = FilesIn(rig.Folder);
    if (!GetParam().Logged) {
        EXPECT_TRUE(files.empty());
        return;
    }
    ASSERT_EQ(files.size(), 1u);
    // Start and end times are equal because the rig's clock stands still at 21.07 on 13 May.
    EXPECT_EQ(files[0].filename(), "Ivok - ann - 05-13 21.07 - 05-13 21.07.txt");
    const std::string log = ReadFile(files[0]);
    EXPECT_EQ(CountLines(log, "<bob> line "), 50u);
    EXPECT_NE(log.find("<bob> line 49\r\n"), std::string::npos);
    // The message text is evaluated only when the check fails, so indexing an empty list cannot
    // happen.
    EXPECT_TRUE(rig.View.Messages.empty()) << rig.View.Messages[0].Text;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CoreAutoLogAtEnd,
    testing::Values(
        EndCase{"serverCloses", true, [](CoreRig& r) { r.Core.ServerClosed(); }, true},
        EndCase{"networkDrops", true,
                [](CoreRig& r) {
                    r.View.Answers = {TMsgResult::Ok};
                    r.Core.ClientSocketError(TSocketError::Receive);
                    // The test takes any message left at the end for a log failure, so those of
                    // the socket error are removed here.
                    r.View.Messages.clear();
                },
                true},
        EndCase{"userReconnects", true,
                [](CoreRig& r) {
                    r.Core.ClientSocketDisconnect(); // what Reconnect's close runs
                },
                true},
        EndCase{"userStartsASession", true, [](CoreRig& r) { r.Core.RunSession("C_Home"); }, true},
        EndCase{"notLoggedIn", false, [](CoreRig& r) { r.Core.ServerClosed(); }, false}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.Name; });

// --- what the window says of the server ---

TEST(CoreServerNotices, ASilentServerIsSaidToBeWaitedFor) {
    CoreRig rig;
    rig.Connect();
    // The fake only records the delay and never fires, so the test calls ServerQuiet itself.
    EXPECT_EQ(rig.View.QuietTimer, 5000);
    rig.Core.ServerQuiet();
    // \x85 is the ellipsis in Windows-1252, a single byte.
    EXPECT_EQ(rig.View.Shown(), Texts{"Connected, waiting for the server\x85"});
    EXPECT_EQ(rig.View.Lines.back().Category, tcServer);
}

TEST(CoreServerNotices, AServerThatSpokeIsNotSaidToBeWaitedFor) {
    CoreRig rig;
    rig.Connect();
    rig.Read("<Qel> Login: ");
    EXPECT_EQ(rig.View.QuietTimer, 0);
    // Stopping the timer is not enough: the handler itself must stay silent once the server has
    // spoken.
    rig.Core.ServerQuiet(); // a timeout already on its way
    EXPECT_EQ(rig.View.Shown(), Texts{"<Qel> Login:"});
}

TEST(CoreServerNotices, TheServerClosingIsSaidTheProgramClosingIsNot) {
    CoreRig rig;
    rig.Connect();
    rig.Core.ServerClosed();
    EXPECT_EQ(rig.View.Shown(), Texts{"The server closed the connection"});
    EXPECT_EQ(rig.View.QuietTimer, 0);

    // A second rig, since the first has already shown its notice; LogIn empties the view, so any
    // line found comes from the disconnect.
    CoreRig own;
    own.LogIn();
    own.Core.ClientSocketDisconnect();
    EXPECT_TRUE(own.View.Shown().empty());
}

// --- a log that cannot be written whole ---

class CoreLogFile : public testing::Test {
protected:
    CoreRig Rig;
    // Declared after Rig because its initializer reads the rig's folder. The name matches what the
    // fixed clock produces.
    std::filesystem::path Named = Rig.Folder / "Ivok - ann - 05-13 21.07 - 05-13 21.07.txt";
    void SetUp() override {
        Rig.LogIn();
        Rig.SetPreferences([](TMainParam& p) { p.AutoLog = true; });
        std::string lines;
        // At 43 bytes or more a line this makes over 64,000 bytes, far past the 8192 the size
        // limit test allows.
        for (int i = 0; i < 1500; ++i) {
            lines += "<demo> line " + std::to_string(i) + " of a session on a full disk\r\n";
        }
        Rig.Read(lines);
    }
};

TEST_F(CoreLogFile, AFileSizeLimitLeavesTheOldFileAndSaysSo) {
    const std::string old = "an earlier session\r\n";
    std::ofstream(Named, std::ios::binary) << old;
    // The limit is set in a child process so that it cannot hamper the test program's own writes.
    // The child's messages live in its copy of Rig, so its verdict comes back only as an exit
    // status.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Past the limit a write fails with EFBIG instead of killing the process, even as root.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limit);
        Rig.Core.LogSave(Named.filename().string());
        // The count is tested first, which keeps the index below within range.
        const bool told = Rig.View.Messages.size() == 1 &&
                          Rig.View.Messages[0] ==
                              TMessage{"IVOK Error :", LogErrorText(Named.string(), EFBIG),
                                       TMsgIcon::Information, TMsgButtons::Ok, TMsgResult::Ok};
        // _exit skips destructors, exit handlers and buffered output, all of which belong to the
        // parent.
        _exit(told ? 0 : 1);
    }
    int status = 0;
    // Waiting also guarantees that the child has finished with the folder before its files are
    // examined.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was not told as expected";
    EXPECT_EQ(ReadFile(Named), old);
    // No partly written or temporary file may be left beside the old one.
    EXPECT_EQ(FilesIn(Rig.Folder), std::vector<std::filesystem::path>{Named});
}

TEST_F(CoreLogFile, TheErrorTextSaysWhatWhereAndWhy) {
    // The reason is taken from strerror, so the check does not depend on the platform's wording.
    EXPECT_EQ(LogErrorText("/home/ann/Ivok - ann.txt", ENOSPC),
              " Session log file error !\n/home/ann/Ivok - ann.txt\nnot written: " +
                  std::string(std::strerror(ENOSPC)));
}

TEST_F(CoreLogFile, AppendingKeepsTheOldTextAndALinkStaysALink) {
    const auto target = Rig.Folder / "kept.txt";
    std::ofstream(target, std::ios::binary) << "an earlier session\r\n";
    // The relative target is resolved from the link's own folder.
    std::filesystem::create_symlink("kept.txt", Named);
    Rig.Core.LogSave(Named.filename().string());
    EXPECT_TRUE(Rig.View.Messages.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(Named));
    const std::string log = ReadFile(target);
    // The extra "\r\n" is the blank line between the earlier session and the new one.
    EXPECT_TRUE(log.starts_with("an earlier session\r\n\r\n<demo> line 0 of"));
    EXPECT_EQ(CountLines(log, "<demo> line "), 1500u);
    EXPECT_EQ(FilesIn(Rig.Folder), (std::vector<std::filesystem::path>{Named, target}));
}

// --- the close runs every step ---

struct CloseCase {
    const char* Name;
    // One flag per step, at most three, as each step takes its concern from a table of that size.
    std::vector<bool> Fails;
    Texts Told;
};

class CoreCloseSteps : public testing::TestWithParam<CloseCase> {};

TEST_P(CoreCloseSteps, EveryStepRunsAndEachFailureIsToldWithItsConcern) {
    const char* const concerns[] = {"Window positions not saved", "Session log not saved",
                                    "Preferences not saved"};
    std::vector<int> ran;
    std::vector<TCloseStep> steps;
    for (std::size_t i = 0; i < GetParam().Fails.size(); ++i) {
        steps.push_back({concerns[i], [&ran, i, fails = GetParam().Fails[i]] {
                             // Recorded before the throw, so a failing step counts as run. `i` and
                             // `fails` are copied because the loop has ended by the time the steps
                             // execute.
                             ran.push_back(static_cast<int>(i));
                             if (fails) {
                                 throw std::runtime_error("Unable to write to SETTINGS.OCF");
                             }
                         }});
    }
    EXPECT_EQ(RunCloseSteps(steps), GetParam().Told);
    // Steps run in the order given, and an exception in one does not keep the later ones from
    // running.
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

// Each message is the concern, a colon, a line break and the exception's text. When steps 0 and 2
// fail there are two messages, in step order, and nothing for step 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreCloseSteps,
    testing::Values(CloseCase{"noneFails", {false, false, false}, {}},
                    CloseCase{"firstFails",
                              {true, false, false},
                              {"Window positions not saved:\nUnable to write to SETTINGS.OCF"}},
                    CloseCase{"firstAndLastFail",
                              {true, false, true},
                              {"Window positions not saved:\nUnable to write to SETTINGS.OCF",
                               "Preferences not saved:\nUnable to write to SETTINGS.OCF"}}),
    [](const testing::TestParamInfo<CloseCase>& info) { return info.param.Name; });

} // namespace
} // namespace ivok::test
