// SPDX-License-Identifier: GPL-2.0-or-later
// Two programs on one settings folder, each a process of its own: what one writes survives what
// the other writes, at the same moment or later, and neither one's write fails for the other.
#include "child_process.h"
#include "ini_file.h"
#include "settings.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace ivok {
namespace {

class TwoProgramsTest : public test::SettingsFileTest {};

// Both start together (on a byte through a pipe) and each writes its own section, and its own
// key of "Main", many times over.
TEST_F(TwoProgramsTest, WritingAtTheSameTimeLosesNothing) {
    constexpr int kRounds = 60;
    WriteFile("[Main]\nAutorun=no\n");
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const auto writer = [&](const std::string& name) {
        return test::StartChild([&, name] {
            ::close(go[1]);
            char byte = 0;
            ASSERT_EQ(::read(go[0], &byte, 1), 0); // the pipe closes: go
            TSettings store;
            store.OpenSettings(Tmp.Path());
            for (int i = 1; i <= kRounds; ++i) {
                const std::string n = std::to_string(i);
                ASSERT_NO_THROW(store.WriteConfigParam(
                    "C_" + name, TConfigParam{"", name + ".example", n, name, "", "S_x", ""}))
                    << "round " << i;
                TStyleParam style;
                style.Font = name + n;
                ASSERT_NO_THROW(store.WriteStyleParam("S_" + name, style)) << "round " << i;
            }
        });
    };
    const pid_t a = writer("a");
    const pid_t b = writer("b");
    ::close(go[0]);
    ::close(go[1]);
    EXPECT_TRUE(test::ChildEnded(a));
    EXPECT_TRUE(test::ChildEnded(b));

    TSettings store;
    store.OpenSettings(Tmp.Path());
    for (const std::string name : {"a", "b"}) {
        TConfigParam session;
        store.ReadConfigParam(session, "C_" + name);
        EXPECT_EQ(session.Port, std::to_string(kRounds)) << name;
        EXPECT_EQ(session.Server, name + ".example") << name;
        TStyleParam style;
        store.ReadStyleParam(style, "S_" + name);
        EXPECT_EQ(style.Font, name + std::to_string(kRounds)) << name;
    }
    EXPECT_EQ(store.File_().ReadString("Main", "Autorun", ""), "no");
    EXPECT_EQ(Content().find(".saving-"), std::string::npos);
}

// One program (here, the test) runs from start to close; the other (a child) starts after it,
// changes something and ends before it. The first one's close writes its positions and only the
// preferences it changed itself.
TEST(TwoPrograms, TheCloseKeepsWhatTheOtherProgramChanged) {
    using Change = std::function<void(TMainParam&)>;
    struct Case {
        const char* what;
        std::string file;
        Change other; // the other program's change, written with its preferences
        Change mine;  // what this program changed while it ran
        std::vector<std::string> expected;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"a flag the other ticked",
         "[Main]\nAutoLog=no\nLoginWin=yes\n",
         [](TMainParam& p) { p.AutoLog = true; },
         [](TMainParam& p) { p.LoginWin = false; },
         {"AutoLog=yes", "LoginWin=no", "PositionIVOK=1,2,4,3"},
         {"AutoLog=no"}},
        {"a file that had no preferences yet",
         "",
         [](TMainParam& p) { p.AutoLog = true; },
         [](TMainParam&) {},
         {"AutoLog=yes", "UseESC=yes"},
         {"AutoLog=no"}},
        {"both changed one key: the last to write wins",
         "[Main]\nKeepAlive=0,idle\n",
         [](TMainParam& p) { p.KeepAliveMinutes = 5; },
         [](TMainParam& p) { p.KeepAliveMinutes = 7; },
         {"KeepAlive=7,idle"},
         {"KeepAlive=5,idle"}},
        {"a session each, added to the list",
         "[Main]\nAllConfigurations=C_old\n",
         [](TMainParam& p) { p.Configurations->push_back("C_theirs"); },
         [](TMainParam& p) { p.Configurations->push_back("C_mine"); },
         {"AllConfigurations=C_old,C_theirs,C_mine"},
         {}},
        {"a session the other deleted, one added here",
         "[Main]\nAllConfigurations=C_old,C_gone\n",
         [](TMainParam& p) { p.Configurations->pop_back(); },
         [](TMainParam& p) { p.Configurations->push_back("C_mine"); },
         {"AllConfigurations=C_old,C_mine"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        tmp.Write("SETTINGS.OCF", c.file);
        TSettings mine;
        mine.OpenSettings(tmp.Path());
        TMainParam current;
        mine.ReadMainParam(current);
        c.mine(current);

        EXPECT_TRUE(test::InChild([&] {
            TSettings other;
            other.OpenSettings(tmp.Path());
            TMainParam theirs;
            other.ReadMainParam(theirs);
            c.other(theirs);
            other.WriteMainParam(theirs);
        }));

        // The close: the positions through a handle of their own, then the preferences.
        TSettings positions;
        positions.OpenSettings(tmp.Path());
        positions.WritePositions({1, 2, 3, 4}, {5, 6, 7, 8});
        mine.WriteMainParam(current);
        const std::string file = tmp.Read("SETTINGS.OCF");
        for (const std::string& text : c.expected) {
            EXPECT_NE(file.find(text + "\n"), std::string::npos) << text << " in\n" << file;
        }
        for (const std::string& text : c.absent) {
            EXPECT_EQ(file.find(text + "\n"), std::string::npos) << text << " in\n" << file;
        }
    }
}

} // namespace
} // namespace ivok
