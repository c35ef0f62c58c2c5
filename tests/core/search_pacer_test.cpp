// SPDX-License-Identifier: GPL-2.0-or-later
// The find bar's pace: at most one search per 100 ms of typing.
#include "search_pacer.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

// All times are milliseconds on the caller's clock; Wait is what Changed() should return, where 0
// means search now.
struct PacerCase {
    const char* Name;
    std::int64_t LastSearch; // -1: none yet
    std::int64_t Now;
    std::int64_t Wait;
};

TEST(SearchPacer, WaitsUntilAnIntervalHasPassedSinceTheLastSearch) {
    const PacerCase cases[] = {
        {"first change searches at once", -1, 5, 0},
        {"a change right after a search waits the whole interval", 1000, 1000, 100},
        {"a change within the interval waits for the rest", 1000, 1030, 70},
        {"a change at the interval's end searches", 1000, 1100, 0},
        {"a change after a quiet spell searches", 1000, 5000, 0},
    };
    for (const PacerCase& c : cases) {
        // A new pacer for each case, since the time of the last search would otherwise carry over.
        // A negative LastSearch skips Searched() and leaves the pacer as built.
        TSearchPacer pacer;
        if (c.LastSearch >= 0) {
            pacer.Searched(c.LastSearch);
        }
        EXPECT_EQ(pacer.Changed(c.Now), c.Wait) << c.Name;
    }
}

TEST(SearchPacer, KeyStrokesEvery30MsSearchOncePer100Ms) {
    // Typing a key every 30 ms for a second: the searches the pacer allows, run when due.
    TSearchPacer pacer;
    // -1 means no search is pending. While one is pending, further keys do not ask the pacer
    // again, so typing on cannot push the search back.
    std::int64_t due = -1;
    int searches = 0;
    // Far enough in the past for the interval check to hold at the very first search, at 0 ms.
    std::int64_t last = -1000;
    for (std::int64_t now = 0; now <= 1000; ++now) {
        // A due search runs before the key of the same millisecond. At 300 both fall together: the
        // search runs, then the key gets a wait of 100 and is due at 400.
        if (due == now) {
            EXPECT_GE(now - last, TSearchPacer::kIntervalMs) << now;
            pacer.Searched(now);
            last = now;
            ++searches;
            due = -1;
        }
        if (now % 30 == 0 && due < 0) {
            due = now + pacer.Changed(now);
            if (due == now) {
                EXPECT_GE(now - last, TSearchPacer::kIntervalMs) << now;
                pacer.Searched(now);
                last = now;
                ++searches;
                due = -1;
            }
        }
    }
    // The key at 0 searches at once, the key at 30 waits 70 ms until 100, the key at 120 waits
    // until 200, and so on up to 1000: eleven searches. The lower bound leaves some room.
    EXPECT_GE(searches, 9);
    EXPECT_LE(searches, 11);
}

TEST(SearchPacer, ResetForgetsTheLastSearch) {
    TSearchPacer pacer;
    pacer.Searched(1000);
    pacer.Reset();
    // Without the reset, 10 ms after a search the answer would be 90.
    EXPECT_EQ(pacer.Changed(1010), 0);
}

} // namespace
} // namespace ivok
