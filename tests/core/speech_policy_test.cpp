// SPDX-License-Identifier: GPL-2.0-or-later
// What is spoken of an incoming line: the preferences, the category, the window's activity
// and the speech queue decide between saying it, merging it into a count and silence.
#include "speech_policy.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

// Checks what becomes of an incoming line as speech: a table of cases is copied field by field
// into preferences and a moment, and ChooseSpeech must return the action of the case. Each case
// builds its own objects, so none depends on another. The remaining tests cover what surrounds
// that choice: the words that stand for a count of merged lines, and the list of recent tells,
// filled by Add and read back by age with 1 as the newest.
struct SpeechCase {
    // Becomes part of the test's name through the lambda of the instantiation, so it must be
    // unique in the table and made of letters and digits.
    const char* Name;
    TSpeakLines Lines;
    bool Always;
    TextCategory Category;
    bool Shown;
    bool Active;
    int Waiting;
    int Merged;
    TSpeechAction Expected;
};

constexpr TSpeakLines kNever = TSpeakLines::Never;
constexpr TSpeakLines kTells = TSpeakLines::TellsAndMentions;
constexpr TSpeakLines kAll = TSpeakLines::All;
constexpr TSpeechAction kSay = TSpeechAction::Say;
constexpr TSpeechAction kMerge = TSpeechAction::Merge;
constexpr TSpeechAction kSilent = TSpeechAction::Silent;

class SpeechPolicyTest : public ::testing::TestWithParam<SpeechCase> {};

TEST_P(SpeechPolicyTest, ChoosesWhatIsSaid) {
    const SpeechCase& c = GetParam();
    TSpeechParam prefs;
    prefs.Lines = c.Lines;
    prefs.Always = c.Always;
    TSpeechMoment moment;
    moment.Category = c.Category;
    moment.Shown = c.Shown;
    moment.WindowActive = c.Active;
    moment.Waiting = c.Waiting;
    moment.Merged = c.Merged;
    EXPECT_EQ(ChooseSpeech(prefs, moment), c.Expected);
}

// The cases fix which condition wins. Always lifts only the silence of an active window: own talk,
// echoes, hidden lines and Never stay silent with it set. A full queue matters only for a line
// that would be spoken, so 9 waiting and 4 merged still give Silent when the line is unwanted or
// the window is active. One place left, kSpeechQueueRoom - 1, gives Say and kSpeechQueueRoom gives
// Merge. With 4 already merged, a new line joins the count even if nothing is waiting.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechPolicyTest,
    ::testing::Values(
        // name, lines, always, category, shown, active, waiting, merged, expected
        SpeechCase{"neverSaysATell", kNever, true, tcMe, true, false, 0, 0, kSilent},
        SpeechCase{"tellsSayATell", kTells, false, tcMe, true, false, 0, 0, kSay},
        SpeechCase{"tellsSayAMention", kTells, false, tcAboutMe, true, false, 0, 0, kSay},
        SpeechCase{"tellsSkipOthersTalk", kTells, false, tcDefault, true, false, 0, 0, kSilent},
        SpeechCase{"tellsSkipServer", kTells, false, tcServer, true, false, 0, 0, kSilent},
        SpeechCase{"tellsSkipEmote", kTells, false, tcEmote, true, false, 0, 0, kSilent},
        SpeechCase{"allSayOthersTalk", kAll, false, tcDefault, true, false, 0, 0, kSay},
        SpeechCase{"allSayServer", kAll, false, tcServer, true, false, 0, 0, kSay},
        SpeechCase{"allSayEmote", kAll, false, tcEmote, true, false, 0, 0, kSay},
        SpeechCase{"allSayConfirmations", kAll, false, tcOther, true, false, 0, 0, kSay},
        SpeechCase{"allSkipOwnTalk", kAll, true, tcMyTalk, true, false, 0, 0, kSilent},
        SpeechCase{"allSkipEcho", kAll, true, tcEcho, true, false, 0, 0, kSilent},
        SpeechCase{"hiddenLineSilent", kAll, true, tcMe, false, false, 0, 0, kSilent},
        SpeechCase{"activeWindowSilent", kAll, false, tcMe, true, true, 0, 0, kSilent},
        SpeechCase{"activeWindowAlways", kAll, true, tcMe, true, true, 0, 0, kSay},
        SpeechCase{"roomLeft", kAll, false, tcMe, true, false, kSpeechQueueRoom - 1, 0, kSay},
        SpeechCase{"queueFullMerges", kAll, false, tcMe, true, false, kSpeechQueueRoom, 0, kMerge},
        SpeechCase{"mergingGoesOn", kAll, false, tcDefault, true, false, 0, 4, kMerge},
        SpeechCase{"unwantedNotMerged", kTells, false, tcDefault, true, false, 9, 4, kSilent},
        SpeechCase{"inactiveFullSilentWhenActive", kAll, false, tcMe, true, true, 9, 4, kSilent}),
    [](const auto& info) { return std::string(info.param.Name); });

// Only a count of 1 takes the singular.
TEST(SpeechPolicy, MergedLinesAreCounted) {
    const std::pair<int, const char*> cases[] = {
        {1, "1 new line"}, {2, "2 new lines"}, {12, "12 new lines"}};
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(MergedLinesText(count), text) << count;
    }
}

TEST(RecentTells, NewestFirstAndOnlyTheLastNine) {
    TRecentTells tells;
    EXPECT_EQ(tells.Newest(1), "");
    for (int i = 1; i <= 11; ++i) {
        tells.Add("tell " + std::to_string(i));
    }
    // Eleven tells were added and nine are kept, so tells 1 and 2 are gone. Newest(n) is then tell
    // 12 - n: 1 gives 11 and 9 gives 3, while 0 and 10 fall outside and give an empty text.
    EXPECT_EQ(tells.Count(), 9u);
    const std::pair<std::size_t, const char*> cases[] = {
        {0, ""}, {1, "tell 11"}, {2, "tell 10"}, {9, "tell 3"}, {10, ""}};
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(tells.Newest(n), text) << n;
    }
}

// Below the limit the range ends at the number added, so asking for the third of two gives an
// empty text.
TEST(RecentTells, FewerThanKept) {
    TRecentTells tells;
    tells.Add("first");
    tells.Add("second");
    EXPECT_EQ(tells.Newest(1), "second");
    EXPECT_EQ(tells.Newest(2), "first");
    EXPECT_EQ(tells.Newest(3), "");
}

} // namespace
} // namespace ivok
