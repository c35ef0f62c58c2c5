// SPDX-License-Identifier: GPL-2.0-or-later
// The reconnect policy: sequences of events at given times, and what it decided after each end.
#include "reconnect_policy.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ivok {
namespace {

// A sequence is words "event@ms": on, off (the session's setting), user (a session the user
// started), c (connected), l (logged in), start (the wait ran out or F8), cancel (Escape), and
// the ends lost, refused, kicked, userend. Every end adds to the trace "wait<ms>#<attempt>" or
// "stop"; a start that had no wait to end adds "idle".
std::string Trace(const std::string& events, double random = 0.5) {
    // The policy takes its random source as a callable, so a fixed number makes each wait exact.
    // At the default of 0.5 the first wait is 2000 * 1.5 = 3000 ms.
    TReconnectPolicy policy([random] { return random; });
    // The setting starts on, so a sequence names it only when it wants it off.
    policy.SetEnabled(true);
    std::istringstream in(events);
    std::string word;
    std::string trace;
    const auto add = [&trace](const std::string& item) {
        trace += (trace.empty() ? "" : " ") + item;
    };
    while (in >> word) {
        // A word without "@" gives npos: substr(0, npos) is then the whole word, and the time
        // falls back to 0. "user" needs no time, while "lost@20000" splits into "lost" and 20000.
        const std::size_t at = word.find('@');
        const std::string event = word.substr(0, at);
        const TMillis now = at == std::string::npos ? 0 : std::stoll(word.substr(at + 1));
        // The four ends share this step. Ended() both records the end and returns whether a wait
        // begins, so it must run once per end word.
        const auto end = [&](TLinkEnd how) {
            if (policy.Ended(now, how)) {
                // Deadline() is a point in time, not a length, so the time of the end is taken
                // off: lost@10000 with a deadline of 13000 reads "wait3000#1".
                add("wait" + std::to_string(policy.Deadline() - now) + "#" +
                    std::to_string(policy.Attempt()));
            } else {
                add("stop");
            }
        };
        if (event == "on" || event == "off") {
            policy.SetEnabled(event == "on");
        } else if (event == "user") {
            policy.SessionStarted();
        } else if (event == "c") {
            policy.Connected(now);
        } else if (event == "l") {
            policy.LoggedIn(now);
        } else if (event == "start") {
            // Start() returns false when no wait is pending, after a cancel or after the setting
            // went off. A start that does end a wait leaves nothing in the trace; the next end
            // shows its effect.
            if (!policy.Start()) {
                add("idle");
            }
        } else if (event == "cancel") {
            policy.Cancel();
        } else if (event == "lost") {
            end(TLinkEnd::Lost);
        } else if (event == "refused") {
            end(TLinkEnd::LoginRefused);
        } else if (event == "kicked") {
            end(TLinkEnd::Kicked);
        } else if (event == "userend") {
            end(TLinkEnd::UserEnded);
        } else {
            // A mistyped event fails the test instead of being skipped, which would quietly change
            // what the sequence checks.
            ADD_FAILURE() << "unknown event " << word;
        }
    }
    return trace;
}

// The cases pin two limits by their edges. The short-session limit counts from the connect: with
// c@0 and l@1000, a loss at 4999 stops and one at 5000 waits, though only 4000 ms have passed
// since the login. The return to the first wait counts from the login: l@13200 and lost@73200 is
// exactly 60000 ms and gives attempt 1 again, while a loss at 40000 goes on to attempt 2.
struct SequenceCase {
    const char* Name;
    // Times are absolute milliseconds on one clock, not gaps between events, so a later word
    // normally carries a larger time.
    const char* Events;
    // The decisions in order, joined by single spaces; an end that is missing or decided twice
    // changes the string.
    const char* Trace;
};

class CoreReconnectPolicy : public testing::TestWithParam<SequenceCase> {};

TEST_P(CoreReconnectPolicy, DecidesEachEnd) {
    // The sequence is printed on failure, since the two traces alone do not show which events led
    // to them.
    EXPECT_EQ(Trace(GetParam().Events), GetParam().Trace) << GetParam().Events;
}

// With the jitter at its middle the first wait is 3 s.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CoreReconnectPolicy,
    testing::Values(
        SequenceCase{"LostAfterLoginWaits", "user c@0 l@1000 lost@20000", "wait3000#1"},
        SequenceCase{"SettingOffNeverWaits", "off user c@0 l@1000 lost@20000", "stop"},
        SequenceCase{"NeverLoggedInNeverWaits", "user c@0 lost@20000", "stop"},
        SequenceCase{"ConnectFailureOfAFirstSessionNeverWaits", "user lost@100", "stop"},
        SequenceCase{"ShortSessionIsARefusal", "user c@0 l@1000 lost@4999", "stop"},
        SequenceCase{"FiveSecondsIsNotShort", "user c@0 l@1000 lost@5000", "wait3000#1"},
        SequenceCase{"RefusedLoginStops", "user c@0 l@1000 refused@20000", "stop"},
        SequenceCase{"KickStops", "user c@0 l@1000 kicked@20000", "stop"},
        SequenceCase{"UserEndStops", "user c@0 l@1000 userend@20000", "stop"},
        SequenceCase{"FailedAttemptsDouble",
                     "user c@0 l@0 lost@10000 start@13000 lost@13100 start@19100 lost@19200 "
                     "start@31200 lost@31300",
                     "wait3000#1 wait6000#2 wait12000#3 wait24000#4"},
        SequenceCase{"AttemptLoggedInBrieflyGoesOnDoubling",
                     "user c@0 l@0 lost@10000 start@13000 c@13100 l@13200 lost@40000",
                     "wait3000#1 wait6000#2"},
        SequenceCase{"SixtySecondsLoggedInStartsAgainFromTheFirstWait",
                     "user c@0 l@0 lost@10000 start@13000 c@13100 l@13200 lost@73200",
                     "wait3000#1 wait3000#1"},
        SequenceCase{"AttemptClosedAtOnceIsARefusal",
                     "user c@0 l@0 lost@10000 start@13000 c@13100 lost@13200", "wait3000#1 stop"},
        SequenceCase{"AttemptDroppedDuringLoginGoesOn",
                     "user c@0 l@0 lost@10000 start@13000 c@13100 lost@20000",
                     "wait3000#1 wait6000#2"},
        SequenceCase{"RefusedPasswordOnAnAttemptStops",
                     "user c@0 l@0 lost@10000 start@13000 c@13100 refused@20000",
                     "wait3000#1 stop"},
        SequenceCase{"CancelledWaitHasNothingToStart",
                     "user c@0 l@0 lost@10000 cancel@11000 start@13000", "wait3000#1 idle"},
        SequenceCase{"UserSessionForgetsTheAttempts",
                     "user c@0 l@0 lost@10000 start@13000 lost@13100 user c@20000 l@20000 "
                     "lost@30000",
                     "wait3000#1 wait6000#2 wait3000#1"},
        SequenceCase{"SettingTurnedOffStopsTheWait",
                     "user c@0 l@0 lost@10000 off@11000 start@13000", "wait3000#1 idle"}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.Name; });

// The expected values follow 2000 * 2^(Attempt - 1) * (1 + Random), capped at 300000. Attempt 3 at
// 0.5 is 8000 * 1.5 = 12000; attempt 8 at 0.5 would be 384000 and is cut to 300000.
struct DelayCase {
    int Attempt;
    // Runs from 0 up to but not including 1, so a wait lies between its base and just under twice
    // that: 2000 to 3998 for attempt 1 at 0.999.
    double Random;
    TMillis Expected;
};

class CoreReconnectDelay : public testing::TestWithParam<DelayCase> {};

TEST_P(CoreReconnectDelay, DoublesFromTwoToFourSecondsUpToFiveMinutes) {
    const DelayCase& c = GetParam();
    // Delay() is called without a policy object, so no earlier events play a part. Attempt 1000
    // matters because doubling that often does not fit an integer; the cap has to hold there too.
    EXPECT_EQ(TReconnectPolicy::Delay(c.Attempt, c.Random), c.Expected)
        << "attempt " << c.Attempt << " random " << c.Random;
}

INSTANTIATE_TEST_SUITE_P(Delays, CoreReconnectDelay,
                         testing::Values(DelayCase{1, 0.0, 2000}, DelayCase{1, 0.999, 3998},
                                         DelayCase{2, 0.0, 4000}, DelayCase{3, 0.5, 12000},
                                         DelayCase{8, 0.0, 256000}, DelayCase{8, 0.5, 300000},
                                         DelayCase{9, 0.0, 300000}, DelayCase{1000, 0.99, 300000}));

// The remaining time is rounded up to whole seconds, so 11001 ms still reads 12 s and 1 ms reads 1
// s. A deadline already passed gives a negative value, shown as 0 s.
struct StatusCase {
    TMillis Remaining;
    int Attempt;
    const char* Text;
};

class CoreReconnectStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(CoreReconnectStatus, SaysTheSecondsLeftRoundedUp) {
    EXPECT_EQ(ReconnectStatusText(GetParam().Remaining, GetParam().Attempt), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Texts, CoreReconnectStatus,
                         testing::Values(StatusCase{12000, 3, "Reconnecting in 12 s (attempt 3)"},
                                         StatusCase{11001, 3, "Reconnecting in 12 s (attempt 3)"},
                                         StatusCase{1, 1, "Reconnecting in 1 s (attempt 1)"},
                                         StatusCase{-5, 2, "Reconnecting in 0 s (attempt 2)"}));

// This text belongs to the moment an attempt starts, so it carries the attempt number but no
// seconds.
TEST(CoreReconnectAttempt, SaysTheAttemptInOneLine) {
    EXPECT_EQ(ReconnectAttemptText(3), "Reconnecting (attempt 3)");
}

} // namespace
} // namespace ivok
