// SPDX-License-Identifier: GPL-2.0-or-later
// The one rule by which a full text window drops its oldest lines, and the core's copy of a
// window's lines that follows it to learn which lines went.
#include "drop_rule.h"
#include "window_text.h"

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

struct WindowStep {
    bool Insert; // else a line break first
    std::string Text;
    std::vector<std::string> Dropped;
};

struct WindowCase {
    const char* Name;
    std::size_t Capacity;
    std::vector<WindowStep> Steps;
    std::vector<std::string> Shown;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.Name;
}

class WindowTextDrops : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowTextDrops, GivesTheLinesTheWindowDropsInOrder) {
    const WindowCase& c = GetParam();
    TWindowText window;
    window.SetCapacity(c.Capacity);
    for (std::size_t i = 0; i < c.Steps.size(); ++i) {
        const WindowStep& step = c.Steps[i];
        const std::vector<std::string> dropped =
            step.Insert ? window.Insert(step.Text) : window.Append(step.Text);
        EXPECT_EQ(dropped, step.Dropped) << "step " << i;
    }
    std::vector<std::string> shown;
    for (std::size_t line = 0; line < window.LineCount(); ++line) {
        shown.emplace_back(window.Line(line));
    }
    EXPECT_EQ(shown, c.Shown);
}

// Capacity 16 frees 2 more than asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowTextDrops,
    testing::Values(
        WindowCase{"NothingDroppedWhileItFits",
                   16,
                   {{false, "aaaa", {}}, {false, "bbbb", {}}, {true, "bb", {}}},
                   {"", "aaaa", "bbbbbb"}},
        // 10 held and 7 more would pass 16: down to 16 - 2 - 7 = 7.
        WindowCase{"TheOldestGoFirst",
                   16,
                   {{false, "aaaa", {}}, {false, "bbbb", {}}, {false, "cccccc", {"", "aaaa"}}},
                   {"bbbb", "cccccc"}},
        WindowCase{"BreaksInsideTheTextCount",
                   16,
                   {{false, "aaaa", {}}, {false, "b\r\nc", {}}, {false, "dd\neee", {"", "aaaa"}}},
                   {"b", "", "c", "dd", "eee"}},
        WindowCase{"AnInsertDropsAsWell",
                   16,
                   {{false, "aaaa", {}}, {false, "bbbb", {}}, {true, "ccccccc", {"", "aaaa"}}},
                   {"bbbbccccccc"}},
        WindowCase{"ALineLongerThanTheWindowStaysWhole",
                   16,
                   {{false, "aaaa", {}}, {false, std::string(20, 'z'), {""}}},
                   {"aaaa", std::string(20, 'z')}}),
    [](const testing::TestParamInfo<WindowCase>& info) { return info.param.Name; });

TEST(WindowText, AClearStartsAgainFromOneEmptyLine) {
    TWindowText window;
    window.SetCapacity(16);
    window.Append("aaaaaaaaaa");
    window.Clear();
    EXPECT_EQ(window.LineCount(), 1u);
    EXPECT_EQ(window.CharacterCount(), 0u);
    EXPECT_EQ(window.Append("bbbbbbbbbb"), std::vector<std::string>{});
    EXPECT_EQ(window.Line(1), "bbbbbbbbbb");
}

} // namespace
} // namespace ivok
