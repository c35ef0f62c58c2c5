// SPDX-License-Identifier: GPL-2.0-or-later
// Going away when idle, on a clock the test sets: when the away command goes, when the client
// comes back, and that an away set by hand or a half-typed line at the window is respected.
#include "idle_away.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

// Drives the idle logic through tables of steps, each with its own time, so no test waits on a
// real clock. RunSteps passes every step to one TIdleAway as a tick or as input and compares the
// answer: nothing, go away or come back. The object remembers earlier steps, so the rows of a
// table depend on their order. Times are in seconds, while Configure takes minutes.
struct IdleStep {
    const char* Name;
    enum { Tick, Key, Pointer } Action;
    std::int64_t Now;
    bool Away;
    bool Attending;
    bool Typing;
    TIdleStep Expected;
};

constexpr TIdleStep kNothing = TIdleStep::Nothing;
constexpr TIdleStep kGo = TIdleStep::GoAway;
constexpr TIdleStep kBack = TIdleStep::ComeBack;

// Attending, Typing and loggedIn reach the object only through ticks; key and pointer steps ignore
// them. A failed step does not stop the run, so later failures may follow from the first.
void RunSteps(TIdleAway& idle, const std::vector<IdleStep>& steps, bool loggedIn = true) {
    for (const IdleStep& s : steps) {
        TIdleStep step = kNothing;
        switch (s.Action) {
        case IdleStep::Tick:
            step = idle.Tick({s.Now, loggedIn, s.Away, s.Attending, s.Typing});
            break;
        case IdleStep::Key:
            step = idle.Input(s.Now, true, s.Away);
            break;
        case IdleStep::Pointer:
            step = idle.Input(s.Now, false, s.Away);
            break;
        }
        EXPECT_EQ(step, s.Expected) << s.Name;
    }
}

// Fifteen minutes are 900 seconds: 899 is too early and 900 goes. The command is not repeated at
// 960, though the server has not confirmed it yet. The key at 1200 asks to come back, and the one
// at 1201 does not ask again while the server still says away. That last key restarts the count,
// so 2100 is too early and 2101 goes.
TEST(IdleAway, GoesAwayAfterTheMinutesAndBackOnAKey) {
    TIdleAway idle;
    idle.Configure(true, 15, 0);
    RunSteps(idle,
             {
                 {"justBefore", IdleStep::Tick, 899, false, false, false, kNothing},
                 {"atFifteen", IdleStep::Tick, 900, false, false, false, kGo},
                 {"sentOnce", IdleStep::Tick, 960, false, false, false, kNothing},
                 {"serverSaysAway", IdleStep::Tick, 1000, true, false, false, kNothing},
                 {"pointerDoesNotComeBack", IdleStep::Pointer, 1100, true, false, false, kNothing},
                 {"firstKeyComesBack", IdleStep::Key, 1200, true, false, false, kBack},
                 {"secondKeyNothing", IdleStep::Key, 1201, true, false, false, kNothing},
                 {"backAgainCountsAnew", IdleStep::Tick, 1201 + 899, false, false, false, kNothing},
                 {"idleAgain", IdleStep::Tick, 1201 + 900, false, false, false, kGo},
             });
}

// The pointer at 200 moves the limit from 300 to 200 + 300 = 500.
TEST(IdleAway, PointerEventsKeepTheUserPresent) {
    TIdleAway idle;
    idle.Configure(true, 5, 0);
    RunSteps(idle, {
                       {"pointer", IdleStep::Pointer, 200, false, false, false, kNothing},
                       {"fiveAfterStartOnly", IdleStep::Tick, 300, false, false, false, kNothing},
                       {"fiveAfterPointer", IdleStep::Tick, 500, false, false, false, kGo},
                   });
}

// The away state shows up without a GoAway from this object, so a key must not end it: only an
// away it asked for itself is undone.
TEST(IdleAway, NeverOverridesAnAwaySetByHand) {
    TIdleAway idle;
    idle.Configure(true, 1, 0);
    RunSteps(idle, {
                       {"awayByHand", IdleStep::Tick, 600, true, false, false, kNothing},
                       {"keyDoesNotComeBack", IdleStep::Key, 700, true, false, false, kNothing},
                       {"stillAway", IdleStep::Tick, 900, true, false, false, kNothing},
                   });
}

// The tick at 80 finds the user back by other means, which ends the object's claim on the away
// state, so the key at 90 sends nothing. It does restart the count: 90 + 60 = 150. The key at 160
// comes before the server confirmed the second away and sends nothing either.
TEST(IdleAway, BackByHandIsFollowed) {
    TIdleAway idle;
    idle.Configure(true, 1, 0);
    RunSteps(idle, {
                       {"idle", IdleStep::Tick, 60, false, false, false, kGo},
                       {"confirmed", IdleStep::Tick, 70, true, false, false, kNothing},
                       {"backByOtherMeans", IdleStep::Tick, 80, false, false, false, kNothing},
                       {"keyThenSendsNothing", IdleStep::Key, 90, false, false, false, kNothing},
                       {"idleAgain", IdleStep::Tick, 150, false, false, false, kGo},
                       {"neverConfirmedKey", IdleStep::Key, 160, false, false, false, kNothing},
                   });
}

// Holding needs both an active window and typed text. It does not restart the count, so the tick
// one second later goes at once.
TEST(IdleAway, AHalfTypedLineAtTheWindowHoldsIt) {
    TIdleAway idle;
    idle.Configure(true, 1, 0);
    RunSteps(idle, {
                       {"typingAtTheWindow", IdleStep::Tick, 600, false, true, true, kNothing},
                       {"windowNotActive", IdleStep::Tick, 601, false, false, true, kGo},
                   });
}

TEST(IdleAway, OffOrLoggedOutDoesNothing) {
    TIdleAway off;
    RunSteps(off, {{"neverConfigured", IdleStep::Tick, 100000, false, false, false, kNothing}});
    off.Configure(false, 1, 0);
    RunSteps(off, {{"disabled", IdleStep::Tick, 100000, false, false, false, kNothing}});
    TIdleAway out;
    out.Configure(true, 1, 0);
    // The time is long past the limit and the feature is on, so only the false login flag holds
    // the command back.
    RunSteps(out, {{"loggedOut", IdleStep::Tick, 100000, false, false, false, kNothing}}, false);
}

TEST(IdleAway, TheCommandsAsSent) {
    EXPECT_EQ(kAwayOnCommand, "set away on\r\n");
    EXPECT_EQ(kAwayOffCommand, "set away off\r\n");
}

} // namespace
} // namespace ivok
