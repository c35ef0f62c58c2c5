// SPDX-License-Identifier: GPL-2.0-or-later
// History, completion, the tell key, the change clean-up and Enter's send rule.
#include "fakes.h"
#include "input_logic.h"

#include <gtest/gtest.h>

namespace ivok::test {
namespace {

using Texts = std::vector<std::string>;

// Covers the input line, from the separate helpers up to the running core. History, completion and
// the change clean-up answer with a TInputEdit: whether to replace the text, the new text, the
// caret and whether to beep. History and completion keep a position between calls, so their
// expectations hold only in the order written. The last tests go through the rig, where sending,
// the server's lines and the who table act on the same state.
TEST(CoreInputHistory, BrowsesBackAndForwardWithBeepsAtTheEnds) {
    TInputHistory history;
    history.Add("one");
    history.Add("two");
    // The first step back keeps the unsent text "typing", which the second Forward below brings
    // back. At the oldest entry the same text is given again, this time with a beep.
    EXPECT_EQ(history.Back("typing"), (TInputEdit{true, "two", 3, false}));
    EXPECT_EQ(history.Back("two"), (TInputEdit{true, "one", 3, false}));
    EXPECT_EQ(history.Back("one"), (TInputEdit{true, "one", 3, true}));
    EXPECT_EQ(history.Forward(), (TInputEdit{true, "two", 3, false}));
    EXPECT_EQ(history.Forward(), (TInputEdit{true, "typing", 6, false}));
    // Not browsing: Down beeps and leaves the line being typed alone.
    EXPECT_EQ(history.Forward(), (TInputEdit{false, "", 0, true}));
}

TEST(CoreInputHistory, EmptyHistoryOnlyBeeps) {
    TInputHistory history;
    EXPECT_EQ(history.Back("x"), (TInputEdit{false, "", 0, true}));
    EXPECT_EQ(history.Position(), 0);
}

class CoreCompletion : public testing::Test {
protected:
    // "ann" and "ANN" differ only in case, so a cycle offers one of them. "Anna" stands before
    // "ann" here but after it in the sorted candidates.
    std::vector<_user> Roster = {{"bob", "Hall", "0s"},
                                 {"Anna", "Hall", "0s"},
                                 {"ann", "Hall", "0s"},
                                 {"ANN", "Hall", "0s"}};
    TCompletion Completion;
};

TEST_F(CoreCompletion, CyclesSortedCandidatesWithoutCaseDuplicates) {
    // The word is taken up to the caret: at 5 in "hi an!" it is "an", and the "!" behind it stays.
    // The caret ends after the inserted name, at 3 + 3 = 6.
    EXPECT_EQ(Completion.Complete("hi an!", 5, Roster), (TInputEdit{true, "hi ann!", 6, false}));
    EXPECT_EQ(Completion.Candidates(), (Texts{"ann", "Anna"}));
    EXPECT_EQ(Completion.Complete("hi ann!", 6, Roster), (TInputEdit{true, "hi Anna!", 7, false}));
    EXPECT_EQ(Completion.Complete("hi Anna!", 7, Roster), (TInputEdit{true, "hi ann!", 6, false}));
    // Without this the next call would go on through the "an" candidates. With the caret at 0
    // there is no word to match, so the whole roster is offered.
    Completion.EndCycle();
    EXPECT_EQ(Completion.Complete("", 0, Roster), (TInputEdit{true, "ann", 3, false}));
    EXPECT_EQ(Completion.Complete("ann", 3, Roster), (TInputEdit{true, "Anna", 4, false}));
    EXPECT_EQ(Completion.Complete("Anna", 4, Roster), (TInputEdit{true, "bob", 3, false}));
}

TEST_F(CoreCompletion, NoCandidateLeavesTheTextAndLongWordsAreCut) {
    EXPECT_EQ(Completion.Complete("zz", 2, Roster), (TInputEdit{}));
    EXPECT_FALSE(Completion.InCycle());
    // The caret is remembered even when nothing was found.
    EXPECT_EQ(Completion.CompletionCaret(), 2u);
    // The leading line end is dropped and the caret moves with it: 6 - 2 = 4, plus one letter
    // gives 5.
    EXPECT_EQ(Completion.Complete("\r\nx bo", 6, Roster), (TInputEdit{true, "x bob", 5, false}));
    // Only the first 8 characters of the word are looked at; the rest is replaced.
    std::vector<_user> roster = {{"abcdefgh", "Hall", "0s"}};
    Completion.EndCycle();
    EXPECT_EQ(Completion.Complete("abcdefghij", 10, roster),
              (TInputEdit{true, "abcdefgh", 8, false}));
}

TEST(CoreTellKey, LineForThePartner) {
    EXPECT_EQ(TellLine("bob"), "tell bob ");
    EXPECT_EQ(TellLine(""), "tell ");
}

struct ChangeCase {
    const char* Name;
    std::string Text;
    std::uint16_t CompletionKey;
    // Used only when the character removed is the completion key's own; in the other cases that
    // change the text the caret goes to its end.
    std::size_t CompletionCaret;
    TInputEdit Expected;
};

class CoreTextSendChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(CoreTextSendChange, CleansTheInputLine) {
    const ChangeCase& c = GetParam();
    EXPECT_EQ(TextSendChange(c.Text, c.CompletionKey, c.CompletionCaret), c.Expected);
}

// With VK_TAB the tab completes, so it is removed and the caret returns to 6, not to the end at 7;
// with VK_SQUARE a tab is just removed. "\xb2" works the other way round. Line ends around pasted
// text go, and those inside become \x06. The literal is split before "b" because a hex escape
// would take that letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Changes, CoreTextSendChange,
    testing::Values(
        ChangeCase{"nothing", "hello", VK_SQUARE, 0, {}},
        ChangeCase{"enterTyped", "hello\r\n", VK_SQUARE, 0, {true, "hello", 5, false}},
        ChangeCase{"pasted",
                   "\r\na\r\nb\r\n",
                   VK_SQUARE,
                   0,
                   {true,
                    "a\x06"
                    "b",
                    3, false}},
        ChangeCase{"tellTabGnet", "\ttell bob ", VK_SQUARE, 0, {true, "tell bob ", 9, false}},
        ChangeCase{"tabCompletesFreeQel", "hi ann\t!", VK_TAB, 6, {true, "hi ann!", 6, false}},
        ChangeCase{"squareCompletesGnet", "hi ann\xb2!", VK_SQUARE, 6, {true, "hi ann!", 6, false}},
        ChangeCase{"squareTellFreeQel", "\xb2tell bob ", VK_TAB, 0, {true, "tell bob ", 9, false}},
        ChangeCase{"onlyFirstTab", "a\tb\tc", VK_SQUARE, 0, {true, "ab\tc", 4, false}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.Name; });

TEST(CoreSendRule, MarkersSplitLinesAndOnlyTheLastPartDoublesFF) {
    EXPECT_EQ(PlanSend(""), (TSendPlan{{"\r\n"}, ""}));
    // Each \x06 ends a line, and each line gets its own line end. The \xff in "b" stays single,
    // the one in the last part is doubled. The second member keeps the text as typed, markers
    // included.
    EXPECT_EQ(PlanSend("a\x06"
                       "b\xff\x06"
                       "c\xff"),
              (TSendPlan{{"a\r\n", "b\xff\r\n", "c\xff\xff\r\n"},
                         "a\x06"
                         "b\xff\x06"
                         "c\xff"}));
}

TEST(CoreSendRule, EnterSendsStoresAndRaisesFollowEnd) {
    CoreRig rig;
    rig.LogIn();
    rig.Core.SendInputLine("one\x06two");
    rig.Core.SendInputLine("");
    EXPECT_EQ(rig.Conn.Sent, (Texts{"one\r\n", "two\r\n", "\r\n"}));
    // The history holds the two sent lines as one entry with its marker, and the empty line is
    // sent but not stored.
    EXPECT_EQ(rig.Core.InputHistory().Lines(), Texts{"one\x06two"});
    EXPECT_TRUE(rig.Core.FollowEnd());
    rig.Core.KeyDown(false);
    EXPECT_FALSE(rig.Core.FollowEnd());
}

TEST(CoreTellKeyCore, UsesTheLastTellPartner) {
    CoreRig rig;
    rig.LogIn();
    // The partner is learnt from the server's confirmation, not from a command typed here.
    rig.Read("<Qel> You tell carl: hi\r\n");
    EXPECT_EQ(rig.Core.TellKey().Text, "tell carl ");
}

TEST(CoreWhoTable, EmptiesTheCompletionCandidates) {
    CoreRig rig;
    rig.LogIn();
    rig.Read("<Qel> carl comes in !\r\n");
    EXPECT_EQ(rig.Core.Complete("c", 1).Text, "carl");
    // Shows that there are candidates to lose; otherwise the last check would pass even if the
    // table changed nothing.
    EXPECT_TRUE(rig.Core.CompletionState().InCycle());
    rig.Core.WhoKey();
    rig.Read(std::string("a\r\n b\r\n") + WhoRow({"cora", "Hall", "0s"}) +
             std::string(kWhoTableHeader) + "\r\n");
    EXPECT_TRUE(rig.Core.CompletionState().Candidates().empty());
}

} // namespace
} // namespace ivok::test
