// SPDX-License-Identifier: GPL-2.0-or-later
// Reads, blocks and lines: automatic login, control sequences, away and kick, the who table,
// reentrancy of the password prompt and the pending buffer's bound.
#include "fakes.h"
#include "version.h"

#include <gtest/gtest.h>

namespace ivok::test {
namespace {

using Sent = std::vector<std::string>;
using Texts = std::vector<std::string>;

// The line end is added here and not in the header text, so a test can put a time stamp before the
// header or send it as a read of its own.
const std::string kHeader = std::string(kWhoTableHeader) + "\r\n";

// Each test starts with an open connection, no login done and nothing sent. A test that changes
// the stored session has to connect again before the change counts.
class CoreLogin : public testing::Test {
protected:
    CoreRig Rig;
    void SetUp() override { Rig.Connect(); }
};

TEST_F(CoreLogin, AnswersPromptsAndAnnouncesAfterWelcome) {
    // This prompt ends in a space and the password prompt below does not. The difference matters,
    // because a password prompt with a space after it gets no answer.
    Rig.Read("<Qel> Login: ");
    EXPECT_EQ(Rig.Conn.Sent, Sent{"ann\r\n"});
    EXPECT_EQ(Rig.Core.OwnLogin(), "ann");

    Rig.Read("<Qel> Password:");
    // Sent holds every write since the connection, so each comparison also proves that nothing
    // extra went out in between.
    EXPECT_EQ(Rig.Conn.Sent, (Sent{"ann\r\n", "secret\r\n"}));
    EXPECT_EQ(Rig.View.Inserts, Texts{"<Qel> Password:"});
    EXPECT_TRUE(Rig.View.PasswordCaptions.empty());

    Rig.Read("<Qel> Welcome, Ann!\r\n");
    // Both commands leave in one write, so they are a single entry of Sent and not two.
    const Sent announced{"ann\r\n", "secret\r\n",
                         "set client Ivok " IVOK_VERSION "\r\nwho all\r\n"};
    EXPECT_EQ(Rig.Conn.Sent, announced);
    EXPECT_TRUE(Rig.Core.LoggedIn());
    EXPECT_TRUE(Rig.Core.WhoTableExpected());
    // The spelling in the welcome replaces the one used to log in: "ann" was sent, and "Ann" is
    // the own login from here on.
    EXPECT_EQ(Rig.Core.OwnLogin(), "Ann");
    EXPECT_EQ(Rig.Core.CurrentChannel(), "Hall");
    EXPECT_TRUE(Rig.View.Enabled[TControl::UsersList]);
    EXPECT_TRUE(Rig.View.Enabled[TControl::CommandButtons]);

    // A second welcome on the same connection does nothing.
    const std::size_t writes = Rig.Conn.Sent.size();
    Rig.Read("<Qel> Welcome, Ann!\r\n");
    EXPECT_EQ(Rig.Conn.Sent.size(), writes);

    Rig.Read(std::string("<Qel> 2 users\r\n") + kHeader +
             "-------- ------- --------- ----- ------ - ----------------\r\n" +
             WhoRow({"bob", "Hall", "3m"}) + WhoRow({"Ann", "Hall", "0s"}) +
             "<Qel> End of list\r\n");
    // The boot command follows, sent once.
    Sent booted = announced;
    booted.push_back("boot\r\n");
    EXPECT_EQ(Rig.Conn.Sent, booted);
    EXPECT_EQ(Rig.Core.ExpandedBootCmd(), "boot");
    ASSERT_EQ(Rig.Core.Users().size(), 2u);
    EXPECT_EQ(Rig.Core.Users()[0], (_user{"bob", "Hall", "3m"}));
    EXPECT_EQ(Rig.Core.Users()[1], (_user{"Ann", "Hall", "0s"}));
    // Nothing of the table is shown: the header is not displayed, the rows are not lines.
    EXPECT_EQ(Rig.View.Shown().back(), "<Qel> 2 users");
    // The header is the last line the view received, so neither the rows nor the closing server
    // line after them reached it.
    EXPECT_TRUE(Rig.View.Lines.back().NoDisplay);
    EXPECT_FALSE(Rig.Core.WhoTableExpected());
}

TEST_F(CoreLogin, AsksForTheMissingPasswordAndCancelCloses) {
    // SetUp has already connected with the stored password. Clearing it in the store and
    // connecting again makes the core start without one, so the prompt has to ask the user.
    Rig.Store.Sessions["C_Home"].Password.clear();
    Rig.Connect();
    // The fake gives out one queued answer per prompt. With a single entry the first prompt gets
    // "typed" and the second finds the queue empty.
    Rig.View.Passwords = {std::string("typed")};
    Rig.Read("<Qel> Password:");
    EXPECT_EQ(Rig.View.PasswordCaptions, Texts{"Your QEL Password :"});
    EXPECT_EQ(Rig.Conn.Sent, Sent{"typed\r\n"});

    Rig.Read("<Qel> Password:"); // no answer queued: Cancel
    EXPECT_EQ(Rig.Conn.Sent, Sent{"typed\r\n"});
    EXPECT_FALSE(Rig.Conn.IsOpen());
    EXPECT_EQ(Rig.View.Panels[kPanelState], "State : Disconnect");
    EXPECT_EQ(Rig.View.Panels[kPanelServer], "Server : Unaviable");
}

TEST_F(CoreLogin, IncorrectPasswordForgetsTheStoredOne) {
    Rig.Read("<Qel> Incorrect password\r\n");
    // The line is cut at the line feed, so its carriage return is still there in the inserted
    // text.
    EXPECT_EQ(Rig.View.Inserts, Texts{"<Qel> Incorrect password\r"});
    EXPECT_EQ(Rig.View.Shown().back(), "");
    // The refused password leaves the running configuration too. Otherwise the next prompt would
    // be answered with it again and the user would not be asked.
    EXPECT_EQ(Rig.Core.Config().Password, "");
    Rig.View.Passwords = {std::string("again")};
    Rig.Read("<Qel> Password:");
    EXPECT_EQ(Rig.Conn.Sent, Sent{"again\r\n"});
}

TEST_F(CoreLogin, PromptVariantsThatAreNotRecognised) {
    Rig.Read("<Qel> Password: ");
    // Here the echo negotiation stands before the prompt, so the line does not begin with the
    // prompt's text. The hex escape ends at the "<", which is no hex digit.
    Rig.Read("\xff\xfb\x01<Qel> Password:");
    EXPECT_TRUE(Rig.Conn.Sent.empty());
    EXPECT_EQ(Rig.View.Shown(), (Texts{"<Qel> Password:", "<Qel> Password"}));
    // The echo negotiation after the prompt is cut and the prompt still counts.
    Rig.Read("<Qel> Password:\xff\xfb\x01");
    EXPECT_EQ(Rig.Conn.Sent, Sent{"secret\r\n"});
}

// The two reads stay two lines, "hel" and "lo". After the login the same text would be held and
// joined to "hello", as the logged-in tests show.
TEST_F(CoreLogin, BeforeLoginEveryReadIsABlock) {
    Rig.Read("hel");
    Rig.Read("lo\r\n");
    EXPECT_EQ(Rig.View.Shown(), (Texts{"hel", "lo"}));
}

TEST_F(CoreLogin, ReadDuringThePasswordPromptIsItsOwnBlock) {
    Rig.Store.Sessions["C_Home"].Password.clear();
    Rig.Connect();
    Rig.View.Passwords = {std::string("pw")};
    // The callback runs inside the outer Read, while the password box is open, so the core is
    // entered a second time before the first block is finished. The nested text holds no password
    // prompt, which keeps the callback from starting itself again.
    Rig.View.WhilePasswordOpen = [&] { Rig.Read("nested one\r\nnested two\r\n"); };
    Rig.Read("before\r\n<Qel> Password:\nafter\r\n");
    // The nested lines come before "after", because the outer block goes on only once the box has
    // closed. Its remaining text must survive the nested read unchanged.
    EXPECT_EQ(Rig.View.Shown(), (Texts{"before", "nested one", "nested two", "", "after"}));
    EXPECT_EQ(Rig.Conn.Sent, Sent{"pw\r\n"});
}

TEST_F(CoreLogin, WelcomeDuringThePasswordPromptHoldsLaterPartialText) {
    Rig.Store.Sessions["C_Home"].Password.clear();
    Rig.Connect();
    Rig.View.Passwords = {std::string("pw")};
    // The nested welcome logs the user in while the outer block is still waiting. From then on
    // unfinished text is held, so "partial" goes to the pending buffer instead of being shown.
    Rig.View.WhilePasswordOpen = [&] {
        Rig.Read("<Qel> Welcome, ann!\r\n");
        Rig.Read("partial");
    };
    Rig.Read("<Qel> Password:\ntail\r\n");
    EXPECT_EQ(Rig.View.Shown(), (Texts{"<Qel> Welcome, ann!", "", "tail"}));
    // The outer block's "tail" is shown as a line of its own and is not glued to "partial", though
    // it is handled later. The held text waits for the next read, which completes it to "partial
    // done".
    EXPECT_EQ(Rig.Core.PendingText(), "partial");
    Rig.Read(" done\r\n");
    EXPECT_EQ(Rig.View.Shown().back(), "partial done");
}

// LogIn leaves the records of writes and shown lines empty and no user table expected, so these
// tests can compare whole lists without subtracting the login traffic.
class CoreLoggedIn : public testing::Test {
protected:
    CoreRig Rig;
    void SetUp() override { Rig.LogIn(); }
};

TEST_F(CoreLoggedIn, PartialReadsAreHeldUntilALineEnd) {
    Rig.Read("hel");
    EXPECT_TRUE(Rig.View.Lines.empty());
    EXPECT_TRUE(Rig.Core.PartialBlock());
    // The carriage return and the line feed arrive in different reads, and this must give one line
    // "hello" without an empty one after it.
    Rig.Read("lo\r");
    Rig.Read("\nnext\a");
    EXPECT_EQ(Rig.View.Shown(), (Texts{"hello"}));
    EXPECT_EQ(Rig.View.Lines.size(), 2u); // "\nnext" + BEL: rings, not displayed
    EXPECT_EQ(Rig.View.Beeps, 1);
}

TEST_F(CoreLoggedIn, ClearScreenInAPartialReadIsProcessedAtOnce) {
    Rig.Read("one\r\n");
    Rig.Read("\x1b[2J\x1b[0;0Htwo");
    EXPECT_EQ(Rig.View.Clears, 1);
    // The clear moves the window's text to the log, behind an empty entry. The fake's list of
    // shown lines is a history and is not emptied, so "one" appears there as well.
    EXPECT_EQ(Rig.Core.LogBuffer(), (Texts{"", "one"}));
    EXPECT_EQ(Rig.View.Shown(), (Texts{"one", "tw"}));
}

TEST_F(CoreLoggedIn, LongLineWithoutEndNeverOverflowsNorLosesBytes) {
    const std::string chunk(10000, 'x');
    Rig.Read(chunk);
    Rig.Read(chunk); // would exceed the pending buffer: the first chunk goes alone
    EXPECT_EQ(Rig.View.Shown(), Texts{chunk});
    EXPECT_EQ(Rig.Core.PendingText(), chunk);
    Rig.Read("y\r\n");
    // The "y" completes the second chunk only. The two lines hold 10000 and 10001 characters,
    // which is all that was read apart from the line end.
    EXPECT_EQ(Rig.View.Shown(), (Texts{chunk, chunk + "y"}));
}

TEST_F(CoreLoggedIn, ReadsLargerThanOneBufferAreTakenInPieces) {
    Rig.Read(std::string(20000, 'z') + "\r\n");
    const Texts shown = Rig.View.Shown();
    ASSERT_EQ(shown.size(), 2u);
    // Only the number of lines and their total length are fixed, not where the long text is cut.
    EXPECT_EQ(shown[0].size() + shown[1].size(), 20000u);
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The read is a std::string because some cases contain zero bytes.
struct CleanCase {
    const char* Name;
    std::string Read;
    Texts Shown;
    int Beeps;
    int Clears;
};

class CoreLineCleaning : public testing::TestWithParam<CleanCase> {};

TEST_P(CoreLineCleaning, ShowsTheCleanedLine) {
    CoreRig rig;
    rig.LogIn();
    const CleanCase& c = GetParam();
    rig.Read(c.Read);
    EXPECT_EQ(rig.View.Shown(), c.Shown);
    EXPECT_EQ(rig.View.Beeps, c.Beeps);
    // Each bell both beeps and flashes, so one expected number serves for the two counters.
    EXPECT_EQ(rig.View.Flashes, c.Beeps);
    EXPECT_EQ(rig.View.Clears, c.Clears);
}

// A bare line feed gives no line, but a carriage return before it gives an empty one. A bell at
// the end hides its line, while one at the start or inside is only cut out. Doubled 0xFF bytes
// become one: five in a row are two pairs and a single, so three remain. Only the first echo
// negotiation of a line is removed. The literals are split after "\xff" or "\x01" because a
// following "b" or "c" would be read as part of the hex escape, and strings with zeros need an
// explicit length.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CoreLineCleaning,
    testing::Values(
        CleanCase{"twoEmpty", "\r\n\r\n", {"", ""}, 0, 0},
        CleanCase{"skipsEmptyParts", "\n\na\r\n\n", {"a"}, 0, 0},
        CleanCase{"onlyClear", "\x1b[2J\x1b[0;0H\r\n", {""}, 0, 1},
        CleanCase{"clearInside", "ab\x1b[2J\x1b[0;0Hcd\r\n", {"abcd"}, 0, 1},
        CleanCase{"bellAlone", "\a\r\n", {}, 1, 0}, CleanCase{"textBell", "hey\a\r\n", {}, 1, 0},
        CleanCase{"bellText", "\ahey\r\n", {"hey"}, 1, 0},
        CleanCase{"bellInside", "he\ay\r\n", {"hey"}, 1, 0},
        CleanCase{"doubledFF",
                  "a\xff\xff\xff\xff\xff"
                  "b\r\n",
                  {"a\xff\xff\xff"
                   "b"},
                  0,
                  0},
        CleanCase{"echoOnce",
                  "a\xff\xfb\x01"
                  "b\xff\xfc\x01"
                  "c\r\n",
                  {"ab\xff\xfc\x01"
                   "c"},
                  0,
                  0},
        CleanCase{"wontEcho", "\xff\xfc\x01xy\r\n", {"xy"}, 0, 0},
        CleanCase{"zerosLeaveTheRead",
                  std::string("ab\r\n\0cd\r\n\0\0e\0f\r\n", 15),
                  {"ab", "cd", "ef"},
                  0,
                  0},
        CleanCase{"zeroBeforeTheLineEnd", std::string("ab\0\r\ncd\r\n", 9), {"ab", "cd"}, 0, 0}),
    [](const testing::TestParamInfo<CleanCase>& info) { return info.param.Name; });

TEST_F(CoreLoggedIn, BellPlaysTheSoundFileInBeepModeTwo) {
    Rig.SetPreferences([](TMainParam& p) {
        p.WavFile = "ding.wav";
        p.BeepMode = 2;
    });
    Rig.Core.OpenNotificationSound();
    // Opening the sound is recorded by the fake as well, so the list is cleared to leave just what
    // the bell itself causes.
    Rig.View.Sounds.clear();
    Rig.Read("\ahi\r\n");
    EXPECT_EQ(Rig.View.Sounds, (Texts{"open ding.wav alias sound", "play sound from 0 notify"}));
    EXPECT_EQ(Rig.View.Beeps, 0);
}

TEST_F(CoreLoggedIn, LinesCarryTheirCategoryAndTheFollowEndMark) {
    Rig.Core.SendInputLine("hi");
    Rig.Read("<ann> hi\r\n<bob> hi ann\r\n");
    ASSERT_EQ(Rig.View.Lines.size(), 2u);
    // The follow-end mark is set on the user's own line coming back and not on the next line of
    // the same read, so it belongs to one line and not to the block.
    EXPECT_EQ(Rig.View.Lines[0], (ShownLine{"<ann> hi", tcMyTalk, false, true}));
    EXPECT_EQ(Rig.View.Lines[1], (ShownLine{"<bob> hi ann", tcAboutMe, false, false}));
}

TEST_F(CoreLoggedIn, AwayBackAndTimeStampedLines) {
    Rig.SetPreferences([](TMainParam& p) { p.AwayWin = true; });
    Rig.Read("<Qel> You are away\r\n");
    EXPECT_TRUE(Rig.Core.Away());
    EXPECT_EQ(Rig.View.Backgrounds.back(), CoreRig::kAwayColor);
    EXPECT_EQ(Rig.View.AwayBackgrounds.back(), CoreRig::kAwayColor);

    Rig.Read("12:00:01 <Qel> bob tells you: hi\r\n12:00:02 <bob> hello ann\r\n"
             "12:00:03 <bob> hello all\r\n");
    // The tell and the line naming the user are collected with their time stamps, while "hello
    // all" is left out.
    EXPECT_EQ(Rig.View.Away,
              (Texts{"12:00:01 <Qel> bob tells you: hi", "12:00:02 <bob> hello ann"}));
    // Roster sentences are read past their whole 9-character stamp.
    Rig.Read("12:00:04 <Qel> carl comes in !\r\n");
    // The sentence names no channel, so the new entry gets the user's current one, "Hall", and an
    // idle time of zero.
    EXPECT_EQ(Rig.Core.Users(), (std::vector<_user>{{"carl", "Hall", "0s"}}));

    Rig.Read("<Qel> You are back\r\n");
    EXPECT_FALSE(Rig.Core.Away());
    EXPECT_EQ(Rig.View.Backgrounds.back(), CoreRig::kBackground);
    Rig.Read("<Qel> bob tells you: again\r\n");
    // The tell after the return is not collected: the two lines from before are still the only
    // ones.
    EXPECT_EQ(Rig.View.Away.size(), 2u);
}

TEST_F(CoreLoggedIn, QuotedServerSentencesInTalkHaveNoEffect) {
    // These lines begin with a talker's name, so the server sentence inside them is just talk.
    // Anyone could type it, and it must not change the state.
    Rig.Read("<bob> <Qel> You are away\r\n<bob> <Qel> You are kicked out by bob\r\n");
    Rig.Read("<Qel> You are away now, really\r\n"); // a server line: it counts
    EXPECT_TRUE(Rig.Core.Away());
    Rig.Read("<bob> <Qel> You are back\r\n");
    EXPECT_TRUE(Rig.Core.Away());
    EXPECT_FALSE(Rig.Core.Kicked());
}

TEST_F(CoreLoggedIn, KickWhileAwayDropsTheTimeStampAndEndsAtDisconnect) {
    Rig.Read("<Qel> You are away\r\n");
    Rig.Read("12:00:00 <Qel> You are kicked out by bob  \r\n");
    EXPECT_TRUE(Rig.Core.Kicked());
    // The 9 characters of the stamp are gone. Two spaces were sent before the carriage return and
    // the message ends in three.
    EXPECT_EQ(Rig.Core.KickMessage(), "<Qel> You are kicked out by bob   ");

    // Answers are used in the order the boxes open, so the kick box must come before the question
    // about the log.
    Rig.View.Answers = {TMsgResult::Ok, TMsgResult::Cancel}; // the kick box, then no log
    Rig.Core.ClientSocketDisconnect();
    ASSERT_EQ(Rig.View.Messages.size(), 2u);
    EXPECT_EQ(Rig.View.Messages[1].Text, " Save session log ?");
    EXPECT_EQ(Rig.View.Messages[0],
              (TMessage{"IVOK Message :", "<Qel> You are kicked out by bob   ", TMsgIcon::None,
                        TMsgButtons::Ok, TMsgResult::Ok}));
    EXPECT_TRUE(Rig.View.FrontRaised);
    EXPECT_TRUE(Rig.View.Ended);
}

TEST_F(CoreLoggedIn, WhoKeyTableRebuildsWithoutBootCommand) {
    Rig.Core.WhoKey();
    Rig.Core.WhoKey(); // already expected: nothing more
    EXPECT_EQ(Rig.Conn.Sent, Sent{"who all\r\n"});
    // No server line closes this table. The rows still have to reach the roster by the end of the
    // read.
    Rig.Read(std::string("x\r\n") + kHeader + "--------\r\n" + WhoRow({"carl", "Hall", "1s"}));
    // A table asked for by key must not send the boot command, which belongs to the first table
    // after a login.
    EXPECT_EQ(Rig.Conn.Sent, Sent{"who all\r\n"});
    ASSERT_EQ(Rig.Core.Users().size(), 1u);
    EXPECT_EQ(Rig.Core.Users()[0].login, "carl");
    EXPECT_FALSE(Rig.Core.WhoKeyMark());
}

TEST_F(CoreLoggedIn, TableRowsInALaterBlockReachTheRoster) {
    Rig.Core.WhoKey();
    Rig.Read(kHeader);
    Rig.Read("--------\r\n" + WhoRow({"carl", "Hall", "1s"}));
    // The state of the table lasts over three reads: header, rule with a row, then another row.
    // The server line ends it and is not shown, and the talk after it is an ordinary line again.
    Rig.Read(WhoRow({"dan", "Red", "2s"}) + "<Qel> There are 2 users.\r\n<bob> hi\r\n");
    EXPECT_EQ(Rig.Core.Users(), (std::vector<_user>{{"carl", "Hall", "1s"}, {"dan", "Red", "2s"}}));
    EXPECT_EQ(Rig.View.Shown(), Texts{"<bob> hi"});
}

TEST_F(CoreLoggedIn, ZerosDoNotCostTheLinesAfterThem) {
    // The visible text is 12 characters, then come two zeros and the line end, 16 in all. The
    // length 17 also takes in the literal's own terminating zero, so a zero stands before the next
    // line too. The number must follow any change of the text.
    std::string read("<bob> before\0\0\r\n", 17);
    for (int i = 0; i < 80; ++i) {
        // Odd lines get one zero before their line end and even lines none.
        read += "<bob> line " + std::to_string(i) + std::string(i % 2, '\0') + "\r\n";
    }
    read += "<bob> last";
    Rig.Read(read);
    Rig.Read("\r\n");
    const Texts shown = Rig.View.Shown();
    // One line before, 80 numbered ones and the last one, which is complete only after the second
    // read. Numbered line i is therefore at index i + 1.
    ASSERT_EQ(shown.size(), 82u);
    EXPECT_EQ(shown[0], "<bob> before");
    EXPECT_EQ(shown[80], "<bob> line 79");
    EXPECT_EQ(shown[81], "<bob> last");
}

TEST_F(CoreLoggedIn, AwayTableRowsLoseTheirTimeStamp) {
    Rig.Read("<Qel> You are away\r\n");
    Rig.Core.WhoKey();
    // While away every line of the table is stamped, header and rule included, so the stamp has to
    // be taken off before the header can be recognised and the columns read.
    Rig.Read(std::string("12:00:00 <Qel> list\r\n12:00:00 ") + kHeader +
             "12:00:00 --------\r\n12:00:00 " + WhoRow({"dan", "Blue", "*Away*"}) +
             "12:00:00 <Qel> 1 user\r\n");
    ASSERT_EQ(Rig.Core.Users().size(), 1u);
    EXPECT_EQ(Rig.Core.Users()[0], (_user{"dan", "Blue", "*Away*"}));
}

TEST_F(CoreLoggedIn, HallTopicAndCaption) {
    Rig.Read("<Qel> Hall topic : welcome: all \r\n");
    // The topic starts after the first separator, so its own colon in "welcome: all" is kept, and
    // the space at the end is trimmed.
    EXPECT_EQ(Rig.Core.Topic(), "welcome: all");
    EXPECT_EQ(Rig.View.Captions.back(),
              " IVOK " IVOK_VERSION " - Channel : Hall - Topic : welcome: all");
}

// The rows of a user table are the lines after its header and rule, whatever came before the
// header in the same read.
class CoreWhoTableRows : public testing::TestWithParam<int> {};

TEST_P(CoreWhoTableRows, StartAfterTheHeader) {
    CoreRig rig;
    rig.LogIn();
    rig.Core.WhoKey();
    std::string block;
    for (int i = 0; i < GetParam(); ++i) {
        // These lines shift the header within the block. A row index counted from the start of the
        // read instead of from the header would pass with 0 lines and fail with 1 or 5.
        block += "line " + std::to_string(i) + "\r\n";
    }
    block += std::string(kHeader) +
             "-------- ------- --------- ----- ------ - ----------------\r\n" +
             WhoRow({"bob", "Hall", "3m"}) + WhoRow({"Ann", "Red", "0s"});
    rig.Read(block);
    EXPECT_EQ(rig.Core.Users(), (std::vector<_user>{{"bob", "Hall", "3m"}, {"Ann", "Red", "0s"}}));
}

INSTANTIATE_TEST_SUITE_P(LinesBeforeTheHeader, CoreWhoTableRows, testing::Values(0, 1, 5));

} // namespace
} // namespace ivok::test
