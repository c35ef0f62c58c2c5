// SPDX-License-Identifier: GPL-2.0-or-later
// Word-wrapping the text window's lines, with looks whose widths the tests choose: every
// character 10 pixels wide, or 20, and one table where "\xe9" is wider than the rest.
#include "text_wrap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ivok {
namespace {

TLookMetrics Uniform(float advance) {
    TLookMetrics metrics;
    metrics.Advance.fill(advance);
    metrics.Ascent = 8;
    metrics.Height = 10;
    return metrics;
}

const TLookMetrics kNarrow = Uniform(10);
const TLookMetrics kWide = Uniform(20);
const TLookMetrics kWideE = [] {
    TLookMetrics metrics = Uniform(10);
    metrics.Advance[0xE9] = 30;
    return metrics;
}();

struct WrapCase {
    const char* Name;
    std::string Bytes;
    std::vector<TWrapRun> Runs;
    float Width;
    std::vector<int> RowStarts;
};

void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.Name;
}

std::vector<int> Wrap(const WrapCase& c) {
    std::vector<int> rowStarts;
    WrapLine(c.Bytes, c.Runs, c.Width, rowStarts);
    return rowStarts;
}

class TextWrapLine : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapLine, RowsBeginWhereTheyShould) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(Wrap(c), c.RowStarts) << c.Bytes;
}

TEST_P(TextWrapLine, CountRowsAgreesWithWrapLine) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(CountRows(c.Bytes, c.Runs, c.Width), static_cast<int>(c.RowStarts.size())) << c.Bytes;
}

const std::vector<TWrapRun> kNarrowRun{{0, &kNarrow}};

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapLine,
    testing::Values(
        WrapCase{"Empty", "", kNarrowRun, 100, {0}},
        WrapCase{"Short", "hello", kNarrowRun, 100, {0}},
        WrapCase{"ExactlyTheWidth", "abcdefghij", kNarrowRun, 100, {0}},
        WrapCase{"OneOverTheWidth", "abcdefghijk", kNarrowRun, 100, {0, 10}},
        // "aaaa bbbb " fills the row; the next row begins with the word after the space.
        WrapCase{"AtTheSpace", "aaaa bbbb cccc", kNarrowRun, 100, {0, 10}},
        WrapCase{"AtTheLastSpaceThatFits", "aaaa bbbbbb cc", kNarrowRun, 100, {0, 5}},
        WrapCase{"ManyRows", "aa bb cc dd ee ff gg hh", kNarrowRun, 50, {0, 6, 12, 18}},
        WrapCase{
            "LongWordBreaksAnywhere", "abcdefghijklmnopqrstuvwxy", kNarrowRun, 100, {0, 10, 20}},
        // The long word moves to a row of its own first, then breaks where the row is full.
        WrapCase{"LongWordAfterAShortOne", "ab cdefghijklmnop", kNarrowRun, 100, {0, 3, 13}},
        // Spaces past the edge hang there: the next row begins with the next word.
        WrapCase{"TrailingSpacesHang", "aaaaaaaaa    bbb", kNarrowRun, 100, {0, 13}},
        WrapCase{"SpacesAtTheEndMakeNoRow", "abcdefghij   ", kNarrowRun, 100, {0}},
        WrapCase{"ZeroWidthDoesNotWrap", "aaaa bbbb cccc dddd", kNarrowRun, 0, {0}},
        WrapCase{"NegativeWidthDoesNotWrap", "aaaa bbbb cccc dddd", kNarrowRun, -20, {0}},
        // The tab goes from 20 to 80: "ab\tcd " ends at 110 and "efgh" passes 120.
        WrapCase{"TabGoesToTheNextStop", "ab\tcd efgh", kNarrowRun, 120, {0, 6}},
        WrapCase{"WiderRunLater", "aaaaabbbbb", {{0, &kNarrow}, {5, &kWide}}, 100, {0, 7}},
        WrapCase{"WiderRunFirst", "aaaaabbbbb", {{0, &kWide}, {5, &kNarrow}}, 100, {0, 5}},
        WrapCase{"NarrowRunsFit", "aaaaabbbbb", {{0, &kNarrow}, {5, &kNarrow}}, 100, {0}},
        // Bytes above 127 have widths of their own.
        WrapCase{"HighBytesUseTheirWidth", "\xe9\xe9\xe9\xe9", {{0, &kWideE}}, 100, {0, 3}},
        WrapCase{"HighBytesInANarrowLook", "\xe9\xe9\xe9\xe9", kNarrowRun, 100, {0}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return info.param.Name; });

TEST(TextWrapAdvance, ATabMovesToTheNextStop) {
    struct Case {
        float X;
        float After;
    };
    const Case cases[] = {{0, kTabStop},
                          {5, kTabStop},
                          {kTabStop - 0.5F, kTabStop},
                          {kTabStop, 2 * kTabStop},
                          {2 * kTabStop + 1, 3 * kTabStop}};
    for (const Case& c : cases) {
        EXPECT_EQ(AdvanceAfter(kNarrow, '\t', c.X), c.After) << c.X;
    }
    EXPECT_EQ(AdvanceAfter(kNarrow, 'a', 35), 45);
    EXPECT_EQ(AdvanceAfter(kWideE, 0xE9, 0), 30);
}

} // namespace
} // namespace ivok
