// SPDX-License-Identifier: GPL-2.0-or-later
// The one rule by which a full text window drops its oldest lines.
#include "drop_rule.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace ivok {
namespace {

struct DropCase {
    const char* Name;
    std::vector<std::size_t> Lengths; // of the lines held, oldest first
    std::size_t Incoming, Capacity, Room;
    std::size_t Expected;
};

void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.Name;
}

class DropRuleLinesToDrop : public testing::TestWithParam<DropCase> {};

TEST_P(DropRuleLinesToDrop, CountsWholeOldestLinesUntilTheRoomIsFree) {
    const DropCase& c = GetParam();
    std::size_t length = c.Lengths.empty() ? 0 : c.Lengths.size() - 1;
    for (const std::size_t line : c.Lengths) {
        length += line;
    }
    const TDropRule rule{c.Capacity, c.Room};
    EXPECT_EQ(rule.LinesToDrop(length, c.Incoming, c.Lengths.size(),
                               [&c](std::size_t line) { return c.Lengths[line]; }),
              c.Expected);
}

// The window of most cases holds "", "aaaa", "bbbb", "cccc", "dddd": 16 characters and 4
// breaks, 20 in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropRuleLinesToDrop,
    testing::Values(DropCase{"FitsExactly", {0, 4, 4, 4, 4}, 10, 30, 5, 0},
                    DropCase{"OneOverWithNoRoomAsked", {0, 4, 4, 4, 4}, 11, 30, 0, 1},
                    // Down to 30 - 5 - 11 = 14: the empty line and "aaaa" go, 6 with breaks.
                    DropCase{"RoomAsked", {0, 4, 4, 4, 4}, 11, 30, 5, 2},
                    // Down to 13: 14 is one too many, so a third whole line goes.
                    DropCase{"WholeLinesOnly", {0, 4, 4, 4, 4}, 11, 30, 6, 3},
                    DropCase{"TheLastLineStays", {0, 4, 4, 4, 4}, 100, 30, 5, 4},
                    DropCase{"OneLineNeverGoes", {50}, 10, 30, 5, 0},
                    DropCase{"RoomLargerThanCapacity", {3, 3, 3}, 1, 10, 20, 2}),
    [](const testing::TestParamInfo<DropCase>& info) { return info.param.Name; });

TEST(DropRule, AWindowsRuleFreesAnEighthOfItsCapacity) {
    EXPECT_EQ(TDropRule{}.Capacity, 1048575u);
    EXPECT_EQ(TDropRule{}.Room, 1048575u / 8);
    EXPECT_EQ(TDropRule::ForCapacity(2000).Room, 250u);
    EXPECT_EQ(TDropRule::ForCapacity(0).Capacity, 1u);
}

} // namespace
} // namespace ivok
