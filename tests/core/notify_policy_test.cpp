// SPDX-License-Identifier: GPL-2.0-or-later
// Desktop notifications: which lines make one (preferences, category, whether the user is at
// the window) and how a sender's lines share one bubble, replaced, with one call out at a time.
#include "notify_policy.h"

#include <gtest/gtest.h>

#include <set>

namespace ivok {
namespace {

// An Expected left as {} is the default value and means that the line makes no notification.
struct ChooseCase {
    const char* Name;
    TNotifyParam Prefs;
    const char* Line;
    TextCategory Category;
    bool Attending;
    TNotifyLine Expected;
};

// The first flag allows tells and the second allows mentions.
constexpr TNotifyParam kBoth{true, true};
constexpr TNotifyParam kTellsOnly{true, false};
constexpr TNotifyParam kMentionsOnly{false, true};
constexpr TNotifyParam kNone{false, false};
constexpr TNotifyKind kTell = TNotifyKind::Tell;
constexpr TNotifyKind kMention = TNotifyKind::Mention;

TEST(NotifyPolicy, ChoosesTheLinesThatNotify) {
    // The category decides before the wording does: the same tell sentence notifies as tcMe and
    // not as tcServer. The wording still counts within tcMe, where a beep, a kick or a tell
    // without a sender gives nothing. A time stamp is skipped and the final carriage return is
    // dropped from the text. In the quoted tell the sender is the one who talks, Bruno, and the
    // whole quotation is the text.
    const ChooseCase cases[] = {
        {"tell",
         kBoth,
         "<Qel> Bruno tells you: hi there\r",
         tcMe,
         false,
         {kTell, "Bruno", "hi there"}},
        {"question",
         kBoth,
         "<Qel> Bruno asks you: lunch?\r",
         tcMe,
         false,
         {kTell, "Bruno", "lunch?"}},
        {"reply", kBoth, "<Qel> Bruno replies: yes\r", tcMe, false, {kTell, "Bruno", "yes"}},
        {"message",
         kBoth,
         "<Qel> Bruno sends a message to you: later\r",
         tcMe,
         false,
         {kTell, "Bruno", "later"}},
        {"stampedTell",
         kBoth,
         "12:00:01 <Qel> Bruno tells you: away?\r",
         tcMe,
         false,
         {kTell, "Bruno", "away?"}},
        {"mention",
         kBoth,
         "<Bruno> ann, look\r",
         tcAboutMe,
         false,
         {kMention, "Bruno", "ann, look"}},
        {"attendingTell", kBoth, "<Qel> Bruno tells you: hi\r", tcMe, true, {}},
        {"attendingMention", kBoth, "<Bruno> ann\r", tcAboutMe, true, {}},
        {"tellsOnlySkipMention", kTellsOnly, "<Bruno> ann\r", tcAboutMe, false, {}},
        {"tellsOnlyTell",
         kTellsOnly,
         "<Qel> Bruno tells you: x\r",
         tcMe,
         false,
         {kTell, "Bruno", "x"}},
        {"mentionsOnlySkipTell", kMentionsOnly, "<Qel> Bruno tells you: x\r", tcMe, false, {}},
        {"mentionsOnlyMention",
         kMentionsOnly,
         "<Bruno> ann\r",
         tcAboutMe,
         false,
         {kMention, "Bruno", "ann"}},
        {"noneSkipTell", kNone, "<Qel> Bruno tells you: x\r", tcMe, false, {}},
        {"otherTalk", kBoth, "<Bruno> hello all\r", tcDefault, false, {}},
        {"ownTalk", kBoth, "<ann> hello\r", tcMyTalk, false, {}},
        {"beep", kBoth, "<Qel> Bruno beeps you\r", tcMe, false, {}},
        {"kick", kBoth, "<Qel> You are kicked out by Bruno\r", tcMe, false, {}},
        {"quotedTell",
         kBoth,
         "<Bruno> <Qel> Carl tells you: ann\r",
         tcAboutMe,
         false,
         {kMention, "Bruno", "<Qel> Carl tells you: ann"}},
        {"serverSentence", kBoth, "<Qel> Bruno tells you: x\r", tcServer, false, {}},
        {"bar", kBoth, "| ann: channel note\r", tcMe, false, {}},
        {"noSender", kBoth, "<Qel>  tells you: x\r", tcMe, false, {}},
    };
    for (const ChooseCase& c : cases) {
        EXPECT_EQ(ChooseNotify(c.Prefs, c.Line, c.Category, c.Attending), c.Expected) << c.Name;
    }
}

TEST(NotifyPolicy, SummaryCountsTheLines) {
    // A single line shows the bare name, and the count appears from the second line on.
    EXPECT_EQ(BubbleSummary("Bruno", 1), "Bruno");
    EXPECT_EQ(BubbleSummary("Bruno", 2), "Bruno (2)");
    EXPECT_EQ(BubbleSummary("Bruno", 100000), "Bruno (100000)");
}

// One step of a scripted exchange with the notification service.
struct BubbleStep {
    const char* Name;
    enum { Line, Answer, Reset } Action;
    const char* Sender;
    const char* Text; // Line
    // An id of 0 in an answer stands for a call that failed.
    std::uint32_t Id; // Answer
    // The call that the step must hand back for sending, or nothing when there is no call to make
    // yet.
    std::optional<TBubbleCall> Expected;
};

TEST(NotifyPolicy, OneBubblePerSenderReplacedAfterEachAnswer) {
    // The steps share one object, so their order matters. Bruno's lines two and three wait while
    // his first call is out, and the answer with id 7 releases one call with the count 3 and only
    // the newest text. A failed answer keeps id 7 for the next call. A reset starts the count
    // again but forgets neither the id nor the call still out, so "six" waits for the answer and
    // then replaces bubble 7 with a count of one.
    const BubbleStep steps[] = {
        {"firstLineCalls", BubbleStep::Line, "Bruno", "one", 0,
         TBubbleCall{"Bruno", 0, "Bruno", "one"}},
        {"secondWaits", BubbleStep::Line, "Bruno", "two", 0, std::nullopt},
        {"otherSenderCalls", BubbleStep::Line, "Carl", "hey", 0,
         TBubbleCall{"Carl", 0, "Carl", "hey"}},
        {"thirdWaits", BubbleStep::Line, "Bruno", "three", 0, std::nullopt},
        {"answerSendsTheUpdate", BubbleStep::Answer, "Bruno", "", 7,
         TBubbleCall{"Bruno", 7, "Bruno (3)", "three"}},
        {"carlAnsweredNothingNew", BubbleStep::Answer, "Carl", "", 8, std::nullopt},
        {"carlAgainReplaces", BubbleStep::Line, "Carl", "again", 0,
         TBubbleCall{"Carl", 8, "Carl (2)", "again"}},
        {"brunoAnswered", BubbleStep::Answer, "Bruno", "", 7, std::nullopt},
        {"brunoFourReplaces", BubbleStep::Line, "Bruno", "four", 0,
         TBubbleCall{"Bruno", 7, "Bruno (4)", "four"}},
        {"failedAnswerKeepsTheId", BubbleStep::Answer, "Bruno", "", 0, std::nullopt},
        {"afterFailureStillReplaces", BubbleStep::Line, "Bruno", "five", 0,
         TBubbleCall{"Bruno", 7, "Bruno (5)", "five"}},
        {"backAtTheWindow", BubbleStep::Reset, "", "", 0, std::nullopt},
        {"lineWhileOutWaits", BubbleStep::Line, "Bruno", "six", 0, std::nullopt},
        {"countStartedAgain", BubbleStep::Answer, "Bruno", "", 7,
         TBubbleCall{"Bruno", 7, "Bruno", "six"}},
        {"unknownSenderAnswer", BubbleStep::Answer, "Dora", "", 9, std::nullopt},
    };
    TNotifyBubbles bubbles;
    for (const BubbleStep& s : steps) {
        // A reset hands back no call, so the value stays empty and is compared with the step's
        // empty expectation.
        std::optional<TBubbleCall> call;
        switch (s.Action) {
        case BubbleStep::Line:
            call = bubbles.Add(s.Sender, s.Text);
            break;
        case BubbleStep::Answer:
            call = bubbles.Answered(s.Sender, s.Id);
            break;
        case BubbleStep::Reset:
            bubbles.Reset();
            break;
        }
        EXPECT_EQ(call, s.Expected) << s.Name;
    }
    EXPECT_EQ(bubbles.SenderOf(7), "Bruno");
    // Carl's id is still known although the reset came after it was given.
    EXPECT_EQ(bubbles.SenderOf(8), "Carl");
    // The answer for Dora came without any call of hers, so its id was not recorded.
    EXPECT_EQ(bubbles.SenderOf(9), "");
    EXPECT_EQ(bubbles.SenderOf(0), "");
}

// A burst of lines from a few senders, the service answering only between bursts: each sender
// has at most one call out at any time and all of its calls carry one bubble id.
TEST(NotifyPolicy, ABurstMakesOneCallOutPerSender) {
    const char* senders[] = {"Bruno", "Carl", "Dora"};
    TNotifyBubbles bubbles;
    std::vector<TBubbleCall> out;
    std::map<std::string, std::set<std::uint32_t>> ids;
    std::uint32_t nextId = 1;
    auto answerAll = [&] {
        // The calls are moved out first because the loop adds the follow-up calls to the same
        // list. Those belong to the next round and must not be answered in this one.
        std::vector<TBubbleCall> calls = std::move(out);
        out.clear();
        for (const TBubbleCall& call : calls) {
            // This plays the service: a call that replaces a bubble gets the same id back, and a
            // new one gets the next free number.
            const std::uint32_t id = call.ReplacesId != 0 ? call.ReplacesId : nextId++;
            ids[call.Sender].insert(id);
            if (auto next = bubbles.Answered(call.Sender, id)) {
                out.push_back(*next);
            }
        }
    };
    int calls = 0;
    for (int i = 0; i < 100000; ++i) {
        if (auto call = bubbles.Add(senders[i % 3], "line " + std::to_string(i))) {
            out.push_back(*call);
            ++calls;
        }
        // There are three senders with at most one call out each, so a fourth entry would mean
        // that someone has two.
        ASSERT_LE(out.size(), 3u);
        if (i % 1000 == 999) {
            answerAll();
            // The calls left in the list after a round are the updates that the answers released,
            // and they count as calls too.
            calls += static_cast<int>(out.size());
        }
    }
    // The last round inside the loop released one update per sender. Answering those must release
    // nothing more, and a further round must leave the list empty as well.
    answerAll();
    answerAll();
    EXPECT_TRUE(out.empty());
    for (const char* sender : senders) {
        EXPECT_EQ(ids[sender].size(), 1u) << sender;
    }
    // Each sender makes one call for its first line and then at most one for each of the 100
    // rounds of answers, which is 101 calls for each of the three, however many lines arrive.
    EXPECT_LE(calls, 3 * 101);
}

} // namespace
} // namespace ivok
