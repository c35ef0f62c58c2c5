// SPDX-License-Identifier: GPL-2.0-or-later
// Session start, socket events, reconnect, keepalive, close and the session log.
#include "fakes.h"
#include "version.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace ivok::test {
namespace {

using Sent = std::vector<std::string>;
using Texts = std::vector<std::string>;

// The texts as stored for a session, and what the start should make of them.
struct StartCase {
    const char* Name;
    // The key in the store. The panel shows it without its first two characters, so "C_Home" reads
    // "Home" and the one-character key "C" gives an empty name instead of an error.
    std::string Section;
    std::string Server;
    // Kept as text, as the store has it; an empty one means port 4000.
    std::string Port;
    std::string ExpectedHost;
    std::uint16_t ExpectedPort;
    std::string SessionPanel;
};

class CoreRunSession : public testing::TestWithParam<StartCase> {};

TEST_P(CoreRunSession, OpensAndShowsPanels) {
    const StartCase& c = GetParam();
    CoreRig rig;
    rig.Store.Sessions[c.Section] = {c.Section, c.Server, c.Port, "ann", "", "S_Look", ""};
    // Two minutes come back as a timer period of 120000 ms. The store is changed before
    // LoadSettings(), which is what brings the value into the core.
    rig.Store.Main.KeepAliveMinutes = 2;
    rig.Core.LoadSettings();
    rig.Core.RunSession(c.Section);
    EXPECT_EQ(rig.Conn.Host, c.ExpectedHost);
    EXPECT_EQ(rig.Conn.Port, c.ExpectedPort);
    EXPECT_EQ(rig.View.Panels[kPanelSession], c.SessionPanel);
    EXPECT_EQ(rig.View.Panels[kPanelServer],
              "Server : " + c.ExpectedHost + " - Port : " + std::to_string(c.ExpectedPort));
    EXPECT_EQ(rig.View.Panels[kPanelState], "State : Connection");
    // The old timer is stopped before the new one starts, so two periods cannot run side by side.
    EXPECT_EQ(rig.View.KeepAlive, (Texts{"stop", "start 120000"}));
    EXPECT_EQ(rig.View.Backgrounds.back(), CoreRig::kBackground);
    EXPECT_EQ(rig.View.Font, "Courier");
    EXPECT_EQ(rig.View.Clears, 1);
    EXPECT_EQ(rig.View.ButtonBuilds, std::vector<bool>{false});
    // The core keeps the full key even though the panel shows the shortened name.
    EXPECT_EQ(rig.Core.CurrentSession(), c.Section);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, CoreRunSession,
    testing::Values(StartCase{"plain", "C_Home", "chat.example", "4001", "chat.example", 4001,
                              "Session : Home"},
                    StartCase{"emptyPort", "C_Home", "h", "", "h", 4000, "Session : Home"},
                    StartCase{"emptyServer", "C_Home", "", "23", "", 23, "Session : Home"},
                    StartCase{"shortSection", "C", "h", "1", "h", 1, "Session : "}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.Name; });

TEST(CoreRunSessionPort, NotADecimalNumberAbandonsTheStart) {
    // One example per mistake: a letter among the digits, a sign, a number above 65535, a leading
    // space, and a hexadecimal form. None of them may fall back to port 4000, which is only for an
    // empty text.
    for (const std::string port : {"40a0", "-1", "70000", " 4000", "$FA0"}) {
        CoreRig rig;
        rig.Store.Sessions["C_Bad"] = {"C_Bad", "h", port, "", "", "S_Look", ""};
        EXPECT_THROW(rig.Core.RunSession("C_Bad"), TPortError) << port;
        // The port is checked before anything else happens, so no connection has been opened when
        // the exception comes out.
        EXPECT_EQ(rig.Conn.Opens, 0) << port;
        // count() is used because operator[] on a map would insert the panel that the check wants
        // to be absent.
        EXPECT_EQ(rig.View.Panels.count(kPanelState), 0u) << port;
    }
}

TEST(CoreRunSessionReset, StartingWhileConnectedRunsTheDisconnectionFirst) {
    CoreRig rig;
    rig.LogIn();
    // The escape sequences clear the screen and move the cursor home. The clear moves the lines
    // shown so far to the log buffer, which is why they are found there at the end.
    rig.Read("<Qel> carl comes in !\r\none\r\n\x1b[2J\x1b[0;0H\r\n");
    rig.SetPreferences([](TMainParam& p) { p.AskforLog = true; });
    // Turns down saving the log. The start must go on regardless, since the question is only about
    // the file.
    rig.View.Answers = {TMsgResult::Cancel};
    rig.Core.RunSession("C_Home");
    ASSERT_EQ(rig.View.Messages.size(), 1u);
    EXPECT_EQ(rig.View.Messages[0].Text, " Save session log ?");
    EXPECT_EQ(rig.View.Messages[0].DefaultButton, TMsgResult::Cancel);
    // One close and a second open: the old link is ended before the new one begins.
    EXPECT_EQ(rig.Conn.Closes, 1);
    EXPECT_EQ(rig.Conn.Opens, 2);
    // Declining to save does not empty the buffer: lines from before the restart are still there
    // for a later save.
    EXPECT_EQ(rig.Core.LogBuffer(), (Texts{"", "<Qel> carl comes in !", "one"}));
    EXPECT_EQ(rig.View.Panels[kPanelState], "State : Connection");
    // Users and the logged-in state belong to the connection that ended, so the new one starts
    // without them.
    EXPECT_TRUE(rig.Core.Users().empty());
    EXPECT_FALSE(rig.Core.LoggedIn());
}

struct ErrorCase {
    TSocketError Kind;
    std::string Text;
};

// Whatever the kind of error, the end is the same: one box, both panels showing the loss, the away
// background and a closed socket. Only the text differs, and its trailing spaces are part of what
// is compared.
TEST(CoreSocketEvents, ErrorsShowTheirTextAndClose) {
    const ErrorCase cases[] = {
        {TSocketError::General, "Error during connection.    "},
        {TSocketError::Connect, "Connection refused !\nMaybe, the server is down ...    "},
        {TSocketError::Receive, "No Connection !\nMaybe, the server is down ...    "},
    };
    for (const ErrorCase& c : cases) {
        CoreRig rig;
        rig.Core.RunSession("C_Home");
        rig.Core.ClientSocketError(c.Kind);
        ASSERT_EQ(rig.View.Messages.size(), 1u);
        EXPECT_EQ(rig.View.Messages[0], (TMessage{"IVOK Error :", c.Text, TMsgIcon::Error,
                                                  TMsgButtons::Ok, TMsgResult::Ok}));
        EXPECT_EQ(rig.View.Panels[kPanelState], "State : Disconnect");
        EXPECT_EQ(rig.View.Panels[kPanelServer], "Server : Unavailable");
        EXPECT_EQ(rig.View.Backgrounds.back(), CoreRig::kAwayColor);
        EXPECT_FALSE(rig.Conn.IsOpen());
    }
}

// The hint needs both conditions: the session was started by autorun, and the link never came up.
// With autorun the user was not asked for a session, so the box is where they learn how to change
// the server.
TEST(CoreSocketEvents, AnAutorunStartThatNeverConnectsSaysHowToChangeTheServer) {
    const std::string refused = "Connection refused !\nMaybe, the server is down ...    ";
    const std::string lost = "No Connection !\nMaybe, the server is down ...    ";
    struct Case {
        const char* Name;
        bool Autorun;
        bool ConnectedFirst;
        TSocketError Kind;
        std::string Text;
    };
    const Case cases[] = {
        {"autorun, refused", true, false, TSocketError::Connect,
         refused + "\n\nPress F1 to change the server (options, Connections page)."},
        {"picked session, refused", false, false, TSocketError::Connect, refused},
        {"autorun, lost after connecting", true, true, TSocketError::Receive, lost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CoreRig rig;
        rig.Store.Main.Autorun = c.Autorun;
        // Must come after Autorun is set in the store and before the session starts, or the core
        // would still hold the earlier preference.
        rig.Core.LoadSettings();
        rig.Core.RunSession("C_Home");
        // Having connected once is enough to drop the hint: the address evidently works, so
        // changing the server would be the wrong advice.
        if (c.ConnectedFirst) {
            rig.Core.ClientSocketConnecting();
            rig.Core.ClientSocketConnect();
        }
        rig.Core.ClientSocketError(c.Kind);
        ASSERT_EQ(rig.View.Messages.size(), 1u);
        EXPECT_EQ(rig.View.Messages[0].Text, c.Text);
    }
}

TEST(CoreSocketEvents, TheViewHearsOfAControlOnlyWhenItChanges) {
    CoreRig rig;
    rig.LogIn();
    const int before = rig.View.EnableCalls;
    // Reads and blocks keep the text controls enabled: nothing to tell again.
    rig.Read("one\r\ntwo\r\n");
    rig.Read("three\r\n");
    EXPECT_EQ(rig.View.EnableCalls, before);
    // Disabled while connecting, enabled once by the first read after it.
    rig.Core.ClientSocketConnecting();
    // Three calls, one for each control that gets disabled: the input line, the text field and the
    // users list.
    EXPECT_EQ(rig.View.EnableCalls, before + 3);
    rig.Read("four\r\n");
    rig.Read("five\r\n");
    // The first read enables the two text controls, 3 + 2 = 5; the second read finds them enabled
    // and adds nothing. The users list stays disabled because plain text brings no user table.
    EXPECT_EQ(rig.View.EnableCalls, before + 5);
    EXPECT_TRUE(rig.View.Enabled[TControl::InputLine]);
    EXPECT_TRUE(rig.View.Enabled[TControl::TextIn]);
    EXPECT_FALSE(rig.View.Enabled[TControl::UsersList]);
}

TEST(CoreSocketEvents, ConnectingDisablesAndConnectLowersAway) {
    CoreRig rig;
    rig.Core.RunSession("C_Home");
    rig.Core.ClientSocketConnecting();
    EXPECT_FALSE(rig.View.Enabled[TControl::InputLine]);
    EXPECT_FALSE(rig.View.Enabled[TControl::TextIn]);
    EXPECT_FALSE(rig.View.Enabled[TControl::UsersList]);
    rig.Core.ClientSocketConnect();
    EXPECT_EQ(rig.View.Panels[kPanelState], "State : Connected");
    EXPECT_FALSE(rig.Core.Away());
    // Connecting alone does not enable the input; the first text from the server does, and it also
    // moves the focus to the text field, once.
    rig.Read("x\r\n");
    EXPECT_TRUE(rig.View.Enabled[TControl::InputLine]);
    EXPECT_TRUE(rig.View.Enabled[TControl::TextIn]);
    EXPECT_EQ(rig.View.FocusTextInCount, 1);
}

TEST(CoreSocketEvents, ServerCloseWithoutAskforLogSavesNothing) {
    CoreRig rig;
    rig.LogIn();
    rig.Read("hello\r\n");
    // Shown so that emptying the roster is visible as a fill; with the window hidden the count
    // would not move.
    rig.Core.UsersListShown(true);
    const int fills = rig.View.Fills;
    rig.Core.ClientSocketDisconnect();
    EXPECT_TRUE(rig.View.Messages.empty());
    EXPECT_EQ(rig.View.Panels[kPanelServer], "Server : Unaviable");
    // The end of a connection raises the away state, and the connect of the next session lowers it
    // again.
    EXPECT_TRUE(rig.Core.Away());
    EXPECT_FALSE(rig.Core.LoggedIn());
    EXPECT_EQ(rig.View.Fills, fills + 1);
    // There was text to log, so an empty folder shows that neither a question nor a file came of
    // it.
    EXPECT_TRUE(std::filesystem::is_empty(rig.Folder));
}

struct ReconnectCase {
    const char* Name;
    bool LoggedIn;
    bool Autorun;
    // What the session picker returns; empty means it was cancelled. With autorun the next session
    // starts without a choice, so an empty pick does not end the program there.
    std::optional<std::string> Pick;
    std::string Question;
    // Everything written to the old connection: "quit" when logged in, nothing when only
    // connected.
    Sent Writes;
    bool Ended;
    // Counts the first connection too, so 2 means a new session was opened and 1 that none was.
    int Opens;
};

class CoreReconnect : public testing::TestWithParam<ReconnectCase> {};

TEST_P(CoreReconnect, AsksQuitsAndStartsTheNextSession) {
    const ReconnectCase& c = GetParam();
    CoreRig rig;
    rig.Store.Sessions["C_Other"] = {"C_Other", "other", "", "", "", "S_Look", ""};
    if (c.LoggedIn) {
        rig.LogIn();
    } else {
        rig.Connect();
    }
    // The dialog gave back 1 minute; the file reads back 3: the hand-over set decides whether
    // the keepalive restarts, the preferences give its period.
    rig.Store.Main.Autorun = c.Autorun;
    rig.Store.Main.KeepAliveMinutes = 3;
    // Copied before the change, so the options carry 1 minute while the store keeps 3. The two
    // values must differ, or the test could not tell which one is used.
    TMainParam taken = rig.Store.Main;
    taken.KeepAliveMinutes = 1;
    rig.Core.ApplyOptions(taken);
    rig.View.Picks = {c.Pick};
    // Drops the requests made by the first session, leaving only those of Reconnect().
    rig.View.KeepAlive.clear();
    rig.Core.Reconnect();
    ASSERT_FALSE(rig.View.Messages.empty());
    EXPECT_EQ(rig.View.Messages[0], (TMessage{"IVOK Message :", c.Question, TMsgIcon::Information,
                                              TMsgButtons::OkCancel, TMsgResult::Ok}));
    EXPECT_EQ(rig.Conn.Sent, c.Writes);
    EXPECT_EQ(rig.View.Ended, c.Ended);
    EXPECT_EQ(rig.Conn.Opens, c.Opens);
    // Checked only when a session follows. The period is 3 * 60000 = 180000 ms, the stored value
    // and not the 1 minute handed over.
    if (!c.Ended) {
        EXPECT_EQ(rig.View.KeepAlive.back(), "start 180000");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoreReconnect,
    testing::Values(ReconnectCase{"loggedInAutorun", true, true, std::nullopt,
                                  " Quit and reconnect ?  ", Sent{"quit\r\n"}, false, 2},
                    ReconnectCase{"pickerChoice", false, false, std::string("Other"),
                                  " Quit and reconnect ?  ", Sent{}, false, 2},
                    ReconnectCase{"pickerCancelled", true, false, std::nullopt,
                                  " Quit and reconnect ?  ", Sent{"quit\r\n"}, true, 1}),
    [](const testing::TestParamInfo<ReconnectCase>& info) { return info.param.Name; });

// With no open connection there is nothing to quit, so the question is shorter. Cancel must then
// leave everything alone, the keepalive timer included.
TEST(CoreReconnectQuestion, ClosedSocketAsksReconnectAndCancelDoesNothing) {
    CoreRig rig;
    rig.View.Answers = {TMsgResult::Cancel};
    rig.Core.Reconnect();
    EXPECT_EQ(rig.View.Messages[0].Text, " Reconnect ?  ");
    EXPECT_EQ(rig.Conn.Opens, 0);
    EXPECT_TRUE(rig.View.KeepAlive.empty());
}

TEST(CoreKeepAlive, TickSendsTheExpandedCommandOnlyWhenOpenAndOn) {
    CoreRig rig;
    rig.Core.TimerKATimer();
    EXPECT_TRUE(rig.Conn.Sent.empty()); // no socket yet
    rig.Connect();
    // Zero minutes switches the keepalive off, so a tick sends nothing even with the socket open.
    rig.SetPreferences([](TMainParam& p) { p.KeepAliveMinutes = 0; });
    rig.Core.TimerKATimer();
    EXPECT_TRUE(rig.Conn.Sent.empty());
    rig.SetPreferences([](TMainParam& p) { p.KeepAliveMinutes = 5; });
    rig.Core.TimerKATimer();
    // The command is expanded when it is sent: after the welcome line for ann, "ping $LOGIN" goes
    // out as "ping ann".
    rig.SetPreferences([](TMainParam& p) { p.KeepAliveCmd = "ping $LOGIN"; });
    rig.Read("<Qel> Welcome, ann!\r\n");
    rig.Core.TimerKATimer();
    // Three writes: the first tick's command, the login commands set off by the welcome line, and
    // the expanded ping. The two ticks before them must leave no trace.
    EXPECT_EQ(rig.Conn.Sent,
              (Sent{"\n\r\n", "set client Ivok " IVOK_VERSION "\r\nwho all\r\n", "ping ann\r\n"}));
    EXPECT_EQ(rig.View.KeepAlive.back(), "resume");
}

TEST(CoreOutgoing, ButtonsAndUserMenuSendExactBytes) {
    CoreRig rig;
    rig.LogIn();
    // A button's text goes out as it stands: the backslash, the "n" and "$LOGIN" are sent
    // literally, while the keepalive command has its variable replaced.
    rig.Core.SpeedButtonOnClick(0);
    // Sending from a button also makes the view follow the end of the text, so the answer is in
    // sight.
    EXPECT_TRUE(rig.Core.FollowEnd());
    rig.Core.SendUserCommand(TUserCommand::Beep, "bob");
    rig.Core.SendUserCommand(TUserCommand::Finger, "bob");
    rig.Core.SendUserCommand(TUserCommand::Kick, "bob");
    // Three menu entries share the command "chcrypt" and differ only in its number: -2, -6 and 0.
    // Swapping them would send a valid command with the wrong effect.
    rig.Core.SendUserCommand(TUserCommand::Sleep, "bob");
    rig.Core.SendUserCommand(TUserCommand::Baillon, "bob");
    rig.Core.SendUserCommand(TUserCommand::NoCrypt, "bob");
    rig.Core.EscapeAway();
    EXPECT_EQ(rig.Conn.Sent, (Sent{"say hi\\n$LOGIN\r\n", "beep bob\r\n", "finger bob\r\n",
                                   "kick bob\r\n", "chcrypt bob -2\r\n", "chcrypt bob -6\r\n",
                                   "chcrypt bob 0\r\n", "set away on\r\n"}));
}

class CoreLog : public testing::Test {
protected:
    CoreRig Rig;
    void SetUp() override {
        Rig.LogIn();
        // Two clears split the text in three. The first two parts go to the log buffer, and the
        // last, with "four", stays on the screen, so a complete log has to join buffer and screen.
        Rig.Read("one\r\n\x1b[2J\x1b[0;0Htwo\r\nthree\r\n\x1b[2J\x1b[0;0H\r\nfour\r\n");
    }
    // The name holds the login, the start and the end of the session. Both times are equal because
    // the rig's calendar clock stands still.
    std::filesystem::path NamedFile() const {
        return Rig.Folder / "Ivok - ann - 05-13 21.07 - 05-13 21.07.txt";
    }
};

// The empty line before a clear is kept as well; dropping it would run the screens together in the
// file.
TEST_F(CoreLog, BufferKeepsEveryClearedScreenInOrder) {
    EXPECT_EQ(Rig.Core.LogBuffer(), (Texts{"", "one", "", "two", "three"}));
    EXPECT_EQ(Rig.View.TextLines(), (Texts{"", "", "four"}));
}

TEST_F(CoreLog, AutoLogAppendsInTheProgramFolderWithoutAsking) {
    Rig.SetPreferences([](TMainParam& p) { p.AutoLog = true; });
    Rig.Core.FormClose();
    // A second save after the one made by FormClose() shows that automatic logging appends: the
    // file then holds the same text twice.
    Rig.Core.LogSave(Rig.Core.CurrentLogFileName());
    EXPECT_TRUE(Rig.View.Messages.empty());
    // The five buffered lines followed by the three on the screen, each ended by CR LF whatever
    // the platform.
    const std::string once = "\r\none\r\n\r\ntwo\r\nthree\r\n\r\n\r\nfour\r\n";
    EXPECT_EQ(ReadFile(NamedFile()), once + once);
}

TEST_F(CoreLog, AskedSaveReplacesTheChosenFile) {
    Rig.SetPreferences([](TMainParam& p) { p.AskforLog = true; });
    const auto chosen = Rig.Folder / "chosen.txt";
    // Longer than the new log, so writing over it without cutting the file would leave old text at
    // the end and fail the comparison.
    std::ofstream(chosen) << "old contents that are longer than the log itself......";
    Rig.View.LogPath = chosen.string();
    Rig.Core.FormClose();
    ASSERT_EQ(Rig.View.LogDialogs.size(), 1u);
    // The dialog is offered the file name alone and the folder separately; the user's choice then
    // decides where the log goes.
    EXPECT_EQ(Rig.View.LogDialogs[0].first, NamedFile().filename().string());
    EXPECT_EQ(Rig.View.LogDialogs[0].second, Rig.Folder.string());
    EXPECT_EQ(ReadFile(chosen), "\r\none\r\n\r\ntwo\r\nthree\r\n\r\n\r\nfour\r\n");
    EXPECT_TRUE(Rig.Core.Users().empty());
}

TEST_F(CoreLog, DeclinedOrCancelledOrFailedSaves) {
    // Only one answer is queued, so the first call is declined and the later ones get OK from the
    // fake.
    Rig.View.Answers = {TMsgResult::Cancel};
    Rig.Core.LogSave("x.txt");
    EXPECT_TRUE(Rig.View.LogDialogs.empty());
    Rig.Core.LogSave("x.txt"); // OK, then the dialog is cancelled
    EXPECT_EQ(Rig.View.LogDialogs.size(), 1u);
    // A folder that does not exist makes the open fail with ENOENT, whose error text the message
    // must carry.
    Rig.View.LogPath = (Rig.Folder / "no-such-dir" / "x.txt").string();
    Rig.Core.LogSave("x.txt");
    // Three calls ask one question each, and the failed write adds the fourth message.
    ASSERT_EQ(Rig.View.Messages.size(), 4u);
    EXPECT_EQ(Rig.View.Messages[3],
              (TMessage{"IVOK Error :", LogErrorText(*Rig.View.LogPath, ENOENT),
                        TMsgIcon::Information, TMsgButtons::Ok, TMsgResult::Ok}));
    EXPECT_TRUE(Rig.View.Messages[3].Text.starts_with(" Session log file error !\n"));
}

// With an empty buffer and an empty screen there is nothing to lose, so neither a question nor a
// dialog may appear.
TEST(CoreLogEmpty, NothingToWriteAsksNothing) {
    CoreRig rig;
    rig.Core.LogSave("x.txt");
    EXPECT_TRUE(rig.View.Messages.empty());
}

TEST(CoreLogName, FormatAndSafeLogin) {
    // The fields are day, month, hour and minute, while the name puts the month first and pads
    // with zeros: 13, 5, 21, 7 becomes "05-13 21.07". A dot stands between hour and minute because
    // Windows file names cannot hold a colon.
    const TDateTime start{13, 5, 21, 7};
    const TDateTime end{1, 6, 9, 45};
    EXPECT_EQ(LogFileName("ann", start, end), "Ivok - ann - 05-13 21.07 - 06-01 09.45.txt");
    EXPECT_EQ(LogFileName("", start, end), "Ivok -  - 05-13 21.07 - 06-01 09.45.txt");
    // The login comes from outside and ends up in a path. With slashes replaced, "../x/y" stays
    // part of the file name and cannot lead to another folder.
    EXPECT_EQ(LogFileName("../x/y", start, end), "Ivok - .._x_y - 05-13 21.07 - 06-01 09.45.txt");
    // Letters, "-", "_" and "." stay. The space, the backslash, the colon and the byte above ASCII
    // become one underscore each, so the length does not change.
    EXPECT_EQ(SafeLogLogin("a b\\c:d\xe9-_."), "a_b_c_d_-_.");
}

// What the previous connection left must not reach the next session.
struct LeftOverCase {
    const char* Name;
    std::function<void(CoreRig&)> Leave; // done before the next session starts
    std::function<void(CoreRig&)> Check; // once the next session is connected
};

// The same rig connects twice, so whatever Leave puts into the core is still there when the second
// session starts, unless the start clears it.
class CoreSessionStartForgets : public testing::TestWithParam<LeftOverCase> {};

TEST_P(CoreSessionStartForgets, WhatThePreviousConnectionLeft) {
    const LeftOverCase& c = GetParam();
    CoreRig rig;
    rig.Connect();
    c.Leave(rig);
    rig.Connect(); // the next session
    c.Check(rig);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoreSessionStartForgets,
    testing::Values(LeftOverCase{"partialText",
                                 [](CoreRig& rig) {
                                     rig.Read("<Qel> Welcome, ann!\r\n");
                                     rig.Read("held back from the dropped connection");
                                     // Makes sure something really was held back; otherwise the
                                     // check in the second session would pass without proving
                                     // anything.
                                     EXPECT_FALSE(rig.Core.PendingText().empty());
                                 },
                                 [](CoreRig& rig) {
                                     rig.Read("<Qel> Login: ");
                                     // Leftover text would be joined to the front of this prompt.
                                     // The prompt is shown without its trailing space.
                                     EXPECT_EQ(rig.View.Shown().back(), "<Qel> Login:");
                                 }},
                    LeftOverCase{"whoKeyWhileDown", [](CoreRig& rig) { rig.Core.WhoKey(); },
                                 [](CoreRig& rig) {
                                     rig.Read("<Qel> Welcome, ann!\r\n");
                                     rig.Read(std::string(kWhoTableHeader) + "\r\n");
                                     // A who request still open from the old connection would
                                     // claim this table as its answer. "boot" as the last write
                                     // shows that it was taken as the table that completes the
                                     // login.
                                     EXPECT_EQ(rig.Conn.Sent.back(), "boot\r\n");
                                 }}),
    [](const testing::TestParamInfo<LeftOverCase>& info) { return info.param.Name; });

// While away and waiting for the user table, a sentence before the table loses its time stamp
// once and still reaches the roster.
struct StampCase {
    const char* Name;
    bool Away;
    bool WaitingForTable;
};

// Away mode and the wait for a table are both occasions to cut the stamp, and together they must
// cut it only once. "12:00:01 " is nine characters; nine more would take "<Qel> car" and leave "l
// comes in !", from which no arrival can be read.
class CoreStampCutOnce : public testing::TestWithParam<StampCase> {};

TEST_P(CoreStampCutOnce, ArrivalReachesTheRoster) {
    const StampCase& c = GetParam();
    CoreRig rig;
    rig.LogIn();
    if (c.Away) {
        // The server's own sentence switches the core to away mode, after which incoming lines are
        // expected to carry a stamp.
        rig.Read("<Qel> You are away\r\n");
    }
    if (c.WaitingForTable) {
        // Asks for the table and leaves the request open, so the arrival is read while the core
        // still looks for the table's start.
        rig.Core.WhoKey();
    }
    // The stamp is added only in away mode; in the third case the line must come through whole,
    // with nothing cut from it.
    rig.Read(std::string(c.Away ? "12:00:01 " : "") + "<Qel> carl comes in !\r\n");
    // Stops the test on an empty roster, since the next line reads the first entry.
    ASSERT_EQ(rig.Core.Users().size(), 1u);
    EXPECT_EQ(rig.Core.Users()[0].login, "carl");
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreStampCutOnce,
                         testing::Values(StampCase{"awayWaiting", true, true},
                                         StampCase{"awayNotWaiting", true, false},
                                         StampCase{"hereWaiting", false, true}),
                         [](const testing::TestParamInfo<StampCase>& info) {
                             return info.param.Name;
                         });

} // namespace
} // namespace ivok::test
