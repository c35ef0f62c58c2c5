// SPDX-License-Identifier: GPL-2.0-or-later
// A window whose owner keeps the dropped lines elsewhere: each append hands back the lines it
// dropped, once each and in order, and keeps none of them.
#include "support.h"
#include "text_in.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace ivok {
namespace {

struct WindowStep {
    bool Insert; // else a line break first
    std::string Text;
    std::vector<std::string> Dropped;
};

struct WindowCase {
    const char* Name;
    int Capacity;
    std::vector<WindowStep> Steps;
    std::vector<std::string> Shown;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.Name;
}

class TextInHandsBack : public testing::TestWithParam<WindowCase> {};

TEST_P(TextInHandsBack, TheLinesItDropsInOrder) {
    const WindowCase& c = GetParam();
    TTextIn window;
    window.SetDroppedLinesGo(TTextIn::TDroppedGo::HandedBack);
    window.Capacity = c.Capacity;
    const TFontParam look = test::MakeLook(10, 0, fsNone);
    for (std::size_t i = 0; i < c.Steps.size(); ++i) {
        const WindowStep& step = c.Steps[i];
        const TDroppedLines dropped =
            step.Insert ? window.InsertText(step.Text, look) : window.AppendText(step.Text, look);
        EXPECT_EQ(dropped.Copies(), step.Dropped) << "step " << i;
    }
    EXPECT_EQ(window.Lines(), c.Shown);
    EXPECT_EQ(window.DroppedLineCount(), 0u);
}

// Capacity 16 frees 2 more than asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextInHandsBack,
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

TEST(TextInHandsBackAfterAClear, NothingFromBeforeTheClear) {
    TTextIn window;
    window.SetDroppedLinesGo(TTextIn::TDroppedGo::HandedBack);
    window.Capacity = 16;
    const TFontParam look = test::MakeLook(10, 0, fsNone);
    window.AppendText("aaaaaaaaaa", look);
    window.ClearAll();
    EXPECT_EQ(window.CharacterCount(), 0);
    EXPECT_TRUE(window.AppendText("bbbbbbbbbb", look).Empty());
    // 11 held and 6 more pass 16: the empty first line goes, the last line stays.
    EXPECT_EQ(window.AppendText("ccccc", look).Copies(), std::vector<std::string>{""});
    EXPECT_EQ(window.Lines(), (std::vector<std::string>{"bbbbbbbbbb", "ccccc"}));
}

} // namespace
} // namespace ivok
