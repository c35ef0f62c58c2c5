// SPDX-License-Identifier: GPL-2.0-or-later
// The roster: who table columns, every announcement, first-match lookups, caption.
#include "fakes.h"
#include "roster.h"
#include "version.h"

#include <gtest/gtest.h>

namespace ivok::test {
namespace {

using Users = std::vector<_user>;

// Reading a table replaces the list, so the entry set beforehand must be gone. Columns have fixed
// widths: logins and channels come out with at most 8 characters and idle times with 6, so
// "LongName9" becomes "LongName" and "1234567" becomes "123456".
TEST(CoreRosterTable, ReadsFixedColumnsAndSkipsHeaderRulesAndServerLines) {
    TRoster roster;
    roster.Assign({{"old", "Hall", "0s"}});
    // The two opening lines, the blank one and the dashed rule must leave no entry, and a server
    // line in the middle must not end the table. The last line is shorter than the login column
    // and still counts as a user, with empty channel and idle time.
    const std::string block = "first line\r\nsecond\r\n\n--------------\r\n" +
                              WhoRow({"bob", "Blue", "3m"}) + "<Qel> 2 users\r\n" +
                              WhoRow({"LongName9", "Channel99", "1234567"}) + "x\r\n";
    roster.LoginMakeList(block, false);
    EXPECT_EQ(roster.Users(),
              (Users{{"bob", "Blue", "3m"}, {"LongName", "Channel9", "123456"}, {"x", "", ""}}));
    EXPECT_TRUE(roster.WhoTableRead());
}

TEST(CoreRosterTable, AwayRowsDropTheirTimeStamp) {
    TRoster roster;
    // The second argument says that the lines carry the stamp of away mode. "12:00:00 " is nine
    // characters; if it stayed, all the columns would be read nine places too early.
    roster.LoginMakeList("12:00:00 a\r\n12:00:00 b\r\n12:00:00 " + WhoRow({"eve", "Hall", "0s"}),
                         true);
    EXPECT_EQ(roster.Users(), (Users{{"eve", "Hall", "0s"}}));
}

// One server sentence and the full state expected after it. The defaults repeat the state the test
// sets up, so a case spells out the channel, topic or partner only when the sentence should change
// it or when a later field has to be reached.
struct SentenceCase {
    const char* Name;
    std::string Line;
    // The whole list in order, so an entry that moved or was added twice fails as well.
    Users After;
    // Covers more than the list: a new topic or a change of one's own channel sets it too, even
    // when the users stay as they were.
    bool Changed;
    std::string Channel = "Red";
    std::string Topic = "old topic";
    std::string Partner = "";
};

// "A" is the beginning of "AB" on purpose, and stands before it. A lookup that compares only the
// start of a login would remove "A" when "AB" leaves.
const Users kStart = {{"A", "Red", "0s"}, {"AB", "Hall", "0s"}, {"bob", "Red", "5m"}};

class CoreRosterSentences : public testing::TestWithParam<SentenceCase> {};

TEST_P(CoreRosterSentences, UpdatesTheRoster) {
    const SentenceCase& c = GetParam();
    TRoster roster;
    roster.Assign(kStart);
    roster.MoveTo("Red");
    roster.SetTopic("old topic");
    // Both updaters get the same line, so a case also fails if one of them acts on a sentence that
    // is the other's business.
    roster.LoginUpdateList(c.Line);
    roster.StateUpdateList(c.Line);
    EXPECT_EQ(roster.Users(), c.After);
    EXPECT_EQ(roster.Changed(), c.Changed);
    EXPECT_EQ(roster.CurrentChannel(), c.Channel);
    EXPECT_EQ(roster.Topic(), c.Topic);
    EXPECT_EQ(roster.LastTellPartner(), c.Partner);
}

// Some expectations are easy to break. An arrival is appended even if the login is already listed.
// Coming back resets the idle time to "0s", while leaving a channel keeps it. Someone who comes in
// from another channel lands in the current one, here Red, and an unknown user who appears is
// added there. A tell containing "kick" or "back" changes neither the list nor the partner.
INSTANTIATE_TEST_SUITE_P(
    Sentences, CoreRosterSentences,
    testing::Values(
        SentenceCase{"arrival",
                     "<Qel> carl comes in !\r",
                     {kStart[0], kStart[1], kStart[2], {"carl", "Hall", "0s"}},
                     true},
        SentenceCase{"arrivalLongestLogin",
                     "<Qel> carolina comes in !\r",
                     {kStart[0], kStart[1], kStart[2], {"carolina", "Hall", "0s"}},
                     true},
        SentenceCase{"arrivalTwice",
                     "<Qel> bob comes in !\r",
                     {kStart[0], kStart[1], kStart[2], {"bob", "Hall", "0s"}},
                     true},
        SentenceCase{
            "leavesLongerLogin", "<Qel> AB leaves the chat\r", {kStart[0], kStart[2]}, true},
        SentenceCase{"disconnects", "<Qel> A disconnects\r", {kStart[1], kStart[2]}, true},
        SentenceCase{"youKick", "<Qel> You kick bob out\r", {kStart[0], kStart[1]}, true},
        SentenceCase{"isKicked", "<Qel> bob is kicked out by A\r", {kStart[0], kStart[1]}, true},
        SentenceCase{"unknownLeaves", "<Qel> zed leaves \r", kStart, false},
        SentenceCase{
            "away", "<Qel> bob is away\r", {kStart[0], kStart[1], {"bob", "Red", "*Away*"}}, true},
        SentenceCase{
            "back", "<Qel> bob is back\r", {kStart[0], kStart[1], {"bob", "Red", "0s"}}, true},
        SentenceCase{"tell", "<Qel> bob tells you: hi\r", kStart, false, "Red", "old topic", "bob"},
        SentenceCase{"reply", "<Qel> AB replies: ok\r", kStart, false, "Red", "old topic", "AB"},
        SentenceCase{"tellWithKick", "<Qel> bob tells you: kick him\r", kStart, false},
        SentenceCase{"tellWithBack", "<Qel> bob tells you: be back\r", kStart, false},
        SentenceCase{"joined",
                     "<Qel> AB joined channel VeryLongName\r",
                     {kStart[0], {"AB", "VeryLong", "0s"}, kStart[2]},
                     true},
        SentenceCase{"comesFrom",
                     "<Qel> AB comes in from channel Blue\r",
                     {kStart[0], {"AB", "Red", "0s"}, kStart[2]},
                     true},
        SentenceCase{"leftChannel",
                     "<Qel> bob left channel Red\r",
                     {kStart[0], kStart[1], {"bob", "Hall", "5m"}},
                     true},
        SentenceCase{"bumpedFrom",
                     "<Qel> A is bumped from channel Red\r",
                     {{"A", "Hall", "0s"}, kStart[1], kStart[2]},
                     true},
        SentenceCase{"youJoin", "<Qel> You join channel Green\r", kStart, true, "Green", ""},
        SentenceCase{"youLeave", "<Qel> You leave channel Red\r", kStart, true, "Hall", ""},
        SentenceCase{"youBumped", "<Qel> You are bumped out by bob\r", kStart, true, "Hall", ""},
        SentenceCase{"topicShown", "<Qel> Red topic : a: b \r", kStart, true, "Red", "a: b"},
        SentenceCase{"topicSetByUser", "<Qel> bob set channel Red topic to  new one \r", kStart,
                     true, "Red", " new one "},
        SentenceCase{"topicSetByMe", "<Qel> You set channel Red topic to mine\r", kStart, true,
                     "Red", "mine"},
        SentenceCase{"topicOtherChannel", "<Qel> bob set channel Blue topic to x\r", kStart, false},
        SentenceCase{"fades",
                     "<Qel> bob fades into the shadows\r",
                     {kStart[0], kStart[1], {"bob", "-HIDDENCHANNEL-", "5m"}},
                     true},
        SentenceCase{"appears",
                     "<Qel> AB appears from the shadows\r",
                     {kStart[0], {"AB", "Red", "0s"}, kStart[2]},
                     true},
        SentenceCase{"appearsUnknown",
                     "<Qel> ghost appears from the shadows\r",
                     {kStart[0], kStart[1], kStart[2], {"ghost", "Red", "0s"}},
                     true}),
    [](const testing::TestParamInfo<SentenceCase>& info) { return info.param.Name; });

TEST(CoreRosterLookups, EarlierEntriesShadowLaterOnesWithTheSameLogin) {
    TRoster roster;
    roster.Assign({{"bob", "Hall", "1s"}, {"eve", "Hall", "2s"}, {"bob", "Red", "3s"}});
    // Adds a third "bob" at the end; the two already listed are kept.
    roster.LoginUpdateList("<Qel> bob comes in !\r");
    roster.LoginUpdateList("<Qel> bob is away\r");
    EXPECT_EQ(roster.Users()[0].idle, "*Away*");
    EXPECT_EQ(roster.Users()[2].idle, "3s");
    // Removes only the first "bob". The next away sentence then reaches the one in Red, which had
    // been hidden behind it, and the one just added keeps "0s".
    roster.LoginUpdateList("<Qel> bob leaves \r");
    roster.LoginUpdateList("<Qel> bob is away\r");
    EXPECT_EQ(roster.Users(),
              (Users{{"eve", "Hall", "2s"}, {"bob", "Red", "*Away*"}, {"bob", "Hall", "0s"}}));
    // Two entries for "bob" are left, so the first two sentences remove one each and the third
    // finds nobody and must do nothing.
    roster.LoginUpdateList("<Qel> bob disconnects\r");
    roster.LoginUpdateList("<Qel> bob disconnects\r");
    roster.LoginUpdateList("<Qel> bob disconnects\r");
    EXPECT_EQ(roster.Users(), (Users{{"eve", "Hall", "2s"}}));
    // Addresses are compared: Find() returns a pointer to the entry in the list itself, not to a
    // copy, and null for an unknown login.
    EXPECT_EQ(roster.Find("eve"), &roster.Users()[0]);
    EXPECT_EQ(roster.Find("bob"), nullptr);
}

TEST(CoreRosterLookups, LoginsThatAreSentenceWordsStillMatchFirst) {
    // A login may itself look like a sentence; the first entry that matches still wins.
    TRoster roster;
    roster.Assign({{"is", "Hall", "0s"}, {"x", "Hall", "0s"}});
    // Read with the login "is", the rest "is away is away" still holds the away sentence. Looking
    // for the first "is" as the verb would leave no login in front of it.
    roster.LoginUpdateList("<Qel> is is away is away\r");
    EXPECT_EQ(roster.Users()[0].idle, "*Away*");
    std::string many = "<Qel> x";
    // Forty repeats offer many places where the sentence could be split; the shortest login, "x",
    // must still be found.
    for (int i = 0; i < 40; ++i) {
        many += " is away";
    }
    many += "\r";
    roster.LoginUpdateList(many);
    EXPECT_EQ(roster.Users()[1].idle, "*Away*");
}

// A title replaces the whole caption, topic included. Without one the topic part is left out when
// the topic is empty, so no dangling " - Topic : " shows.
TEST(CoreRosterCaption, TitleWinsOtherwiseChannelAndTopic) {
    EXPECT_EQ(CaptionText("My chat", "Red", "x"), "My chat");
    EXPECT_EQ(CaptionText("", "Red", ""), " IVOK " IVOK_VERSION " - Channel : Red");
    EXPECT_EQ(CaptionText("", "Red", "hi"), " IVOK " IVOK_VERSION " - Channel : Red - Topic : hi");
}

TEST(CoreRosterRefresh, UsersWindowRefreshedOnlyWhenShownAndChanged) {
    CoreRig rig;
    rig.LogIn();
    // Counted from here because the login may have filled the list already.
    const int before = rig.View.Fills;
    rig.Read("<Qel> carl comes in !\r\n");
    EXPECT_EQ(rig.View.Fills, before); // users window hidden
    rig.Core.UsersListShown(true);
    // One line that changes the roster and one about an unknown user, in a single read, which must
    // cause one fill.
    rig.Read("<Qel> dora comes in !\r\n<Qel> nobody is away\r\n");
    // The list is given its rows once for the read, however many of its lines changed them.
    EXPECT_EQ(rig.View.Fills, before + 1);
    // "carl" arrived while the window was hidden and is in the rows now: a fill hands over the
    // whole list, so skipped refreshes lose nothing.
    EXPECT_EQ(rig.View.Users.Rows, (std::vector<std::string>{"carl01", "dora01"}));
    rig.Read("<Qel> nobody is away\r\n");
    EXPECT_EQ(rig.View.Fills, before + 1);
    EXPECT_EQ(rig.Core.Users().size(), 2u);
    EXPECT_EQ(rig.View.Captions.back(), " IVOK " IVOK_VERSION " - Channel : Hall");
    // Nor while the main window is hidden, users window or not.
    rig.Core.MainWindowShown(false);
    rig.Read("<Qel> eve comes in !\r\n");
    EXPECT_EQ(rig.View.Fills, before + 1);
    // Hiding the window stops only the drawing. The roster still takes in the arrival, which makes
    // three users.
    EXPECT_EQ(rig.Core.Users().size(), 3u);
}

} // namespace
} // namespace ivok::test
