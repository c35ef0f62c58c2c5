// SPDX-License-Identifier: GPL-2.0-or-later
// The search over the window's lines, its slices, the steps between matches and the words shown,
// and the read marker.
#include "read_marker.h"
#include "std_pattern_engine.h"
#include "text_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ivok {
namespace {

// Runs the text search, the stepping between its matches, the status words and the read marker
// over small sets of lines held in memory. A search is begun by Start, then Step is called with a
// source of lines and a byte budget until it returns true, and the matches build up across those
// calls. The source reads this object through a captured pointer and hands out views of its
// strings, so the object must outlive it. StepMatch and FindStatusText work on plain values, and
// the marker is driven by a script of events.
struct Lines {
    std::vector<std::string> Text;
    TTextSearch::TLineSource Source() const {
        return [this](std::size_t line) { return std::string_view(Text[line]); };
    }
};

// Searches with a budget of one byte, which still takes one line per Step. Every table case
// therefore also checks that matches from separate slices are joined with the right line numbers.
// The loop ends because each call makes progress.
std::vector<TFoundMatch> SearchAll(const std::vector<std::string>& text, const TFindQuery& query) {
    Lines lines{text};
    test::TStdPatternEngine engine;
    TTextSearch search;
    EXPECT_EQ(search.Start(query, &engine), "");
    while (!search.Step(lines.Source(), text.size(), 1)) {
    }
    return search.Matches();
}

// A query is written as text, then match case, then regular expression, the last two being off
// when left out. An expected match is line, byte offset and length.
struct SearchCase {
    const char* Name;
    std::vector<std::string> Text;
    TFindQuery Query;
    std::vector<TFoundMatch> Expected;
};

class CoreTextSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(CoreTextSearch, FindsEveryMatch) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(SearchAll(c.Text, c.Query), c.Expected);
}

// A plain match resumes after the previous one, so "aa" in "aaaa" is found at 0 and 2, not at 1.
// The accent case uses one byte per letter, hence a length of 4, and needs case folding beyond
// ASCII. The pattern x* can match only nothing in "ab", and the test engine passes over matches of
// length 0, so none are expected.
INSTANTIATE_TEST_SUITE_P(
    Queries, CoreTextSearch,
    testing::Values(SearchCase{"caseIgnored",
                               {"Bob and bob", "x", "BOB"},
                               {"bob"},
                               {{0, 0, 3}, {0, 8, 3}, {2, 0, 3}}},
                    SearchCase{"caseKept", {"Bob and bob", "BOB"}, {"bob", true}, {{0, 8, 3}}},
                    SearchCase{"insideWords", {"delete"}, {"let"}, {{0, 2, 3}}},
                    SearchCase{"noOverlap", {"aaaa"}, {"aa"}, {{0, 0, 2}, {0, 2, 2}}},
                    SearchCase{"accentFolds", {"CAF\xc9"}, {"caf\xe9"}, {{0, 0, 4}}},
                    SearchCase{"emptyQueryFindsNothing", {"abc"}, {""}, {}},
                    SearchCase{"regex",
                               {"a1 b22", "c333"},
                               {"[0-9]+", false, true},
                               {{0, 1, 1}, {0, 4, 2}, {1, 1, 3}}},
                    SearchCase{"regexEmptyMatchesSkipped", {"ab"}, {"x*", false, true}, {}},
                    SearchCase{"regexCase", {"Ab ab"}, {"a.", true, true}, {{0, 3, 2}}}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.Name); });

TEST(CoreTextSearch, ABadExpressionIsAnErrorNotAnException) {
    test::TStdPatternEngine engine;
    TTextSearch search;
    // The unclosed group makes std::regex throw. The engine turns that into "refused", and Start
    // puts its own words before it.
    EXPECT_EQ(search.Start({"a(", false, true}, &engine), "Bad expression: refused");
    Lines lines{{"a(", "a("}};
    // After a failed Start the search counts as finished at once, so a caller looping on Step does
    // not hang.
    EXPECT_TRUE(search.Step(lines.Source(), 2, 100));
    EXPECT_TRUE(search.Matches().empty());
    // The same object is started again with the same text as a plain query: the earlier error must
    // not linger, and the bracket is now an ordinary character, found once in each line.
    EXPECT_EQ(search.Start({"a(", false, false}, &engine), "");
    EXPECT_TRUE(search.Step(lines.Source(), 2, 100));
    EXPECT_EQ(search.Matches().size(), 2u);
}

TEST(CoreTextSearch, SlicesStopAtTheBudgetAndTakeNewLines) {
    Lines lines{{"x 1", "x 2", "x 3", "x 4"}};
    TTextSearch search;
    // A plain query needs no engine, so null is allowed here.
    search.Start({"x"}, nullptr);
    EXPECT_FALSE(search.Step(lines.Source(), 4, 6)); // two lines of 3 bytes and a break
    EXPECT_EQ(search.ScannedLines(), 2u);
    EXPECT_FALSE(search.Step(lines.Source(), 4, 1)); // at least one line
    EXPECT_EQ(search.ScannedLines(), 3u);
    EXPECT_TRUE(search.Step(lines.Source(), 4, 1000));
    lines.Text.push_back("x 5");
    // Being done is relative to the line count: a search finished at 4 lines is unfinished at 5,
    // and the next Step scans only the added line, keeping the four earlier matches.
    EXPECT_FALSE(search.Done(5));
    EXPECT_TRUE(search.Step(lines.Source(), 5, 1000));
    EXPECT_EQ(search.Matches().size(), 5u);
    EXPECT_EQ(search.Matches().back(), (TFoundMatch{4, 0, 1}));
}

TEST(CoreTextSearch, DroppedLinesShiftTheMatches) {
    Lines lines{{"x", "y", "x", "x"}};
    TTextSearch search;
    search.Start({"x"}, nullptr);
    search.Step(lines.Source(), 3, 3); // scans lines 0 and 1
    search.LinesDropped(1);
    EXPECT_TRUE(search.Matches().empty());
    EXPECT_EQ(search.ScannedLines(), 1u);
    // The search only renumbers its own records. The text must lose the same line before the next
    // Step, or the numbers would point at the wrong lines.
    lines.Text.erase(lines.Text.begin());
    search.Step(lines.Source(), 3, 100);
    EXPECT_EQ(search.Matches(), (std::vector<TFoundMatch>{{1, 0, 1}, {2, 0, 1}}));
    EXPECT_EQ(search.MatchesOfLine(2), (std::vector<TFoundMatch>{{2, 0, 1}}));
    EXPECT_TRUE(search.MatchesOfLine(0).empty());
    // More lines are dropped than were scanned. The unsigned position must stop at 0 rather than
    // wrap round.
    search.LinesDropped(5);
    EXPECT_TRUE(search.Matches().empty());
    EXPECT_EQ(search.ScannedLines(), 0u);
}

// Current is the index of the match stepped from, or -1 to start from the caret at Line and
// Column. The expected step is the index reached and whether it wrapped.
struct StepCase {
    const char* Name;
    int Current;
    std::size_t Line;
    std::size_t Column;
    bool Backward;
    TFindStep Expected;
};

class CoreStepMatch : public testing::TestWithParam<StepCase> {};

TEST_P(CoreStepMatch, GoesToTheNextOrPrevious) {
    // Sorted by line, then column, the order in which stepping walks them.
    const std::vector<TFoundMatch> matches = {{1, 0, 1}, {1, 5, 1}, {4, 2, 1}};
    const StepCase& c = GetParam();
    EXPECT_EQ(StepMatch(matches, c.Current, c.Line, c.Column, c.Backward), c.Expected);
}

// A current match outranks the caret: "next" has the caret at 0, 0, which alone would lead to
// match 0, yet 1 is expected. From the caret at 1, 5, forward takes the match standing there,
// while backward takes the one strictly before it.
INSTANTIATE_TEST_SUITE_P(
    Steps, CoreStepMatch,
    testing::Values(StepCase{"next", 0, 0, 0, false, {1, false}},
                    StepCase{"nextWraps", 2, 0, 0, false, {0, true}},
                    StepCase{"previous", 2, 0, 0, true, {1, false}},
                    StepCase{"previousWraps", 0, 0, 0, true, {2, true}},
                    StepCase{"fromCaretForward", -1, 1, 3, false, {1, false}},
                    StepCase{"fromCaretOnAMatch", -1, 1, 5, false, {1, false}},
                    StepCase{"fromCaretBackward", -1, 1, 5, true, {0, false}},
                    StepCase{"fromCaretPastTheEnd", -1, 9, 0, false, {0, true}},
                    StepCase{"fromCaretBeforeTheStart", -1, 0, 0, true, {2, true}}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.Name); });

// With no matches even a Current of 0 gives -1, and nothing counts as wrapped.
TEST(CoreStepMatch, NoMatchGivesNoIndex) {
    EXPECT_EQ(StepMatch({}, 0, 0, 0, false), (TFindStep{-1, false}));
}

// The index counts from 0 and is shown from 1, so 2 of 41 reads "3 of 41". The last flag adds the
// note on older lines when a backward step wrapped, but not when a forward one did.
TEST(CoreFindStatus, Words) {
    EXPECT_EQ(FindStatusText(2, 41, false, false, false), "3 of 41");
    EXPECT_EQ(FindStatusText(-1, 0, false, false, false), "No match");
    EXPECT_EQ(FindStatusText(0, 41, true, false, true), "1 of 41, wrapped to the oldest line");
    EXPECT_EQ(FindStatusText(40, 41, true, true, false),
              "41 of 41, oldest line reached, wrapped to the newest");
    EXPECT_EQ(FindStatusText(40, 41, true, true, true),
              "41 of 41, oldest line reached, wrapped to the newest, older lines are not in the "
              "window");
}

struct MarkerCase {
    const char* Name;
    std::vector<std::pair<char, std::size_t>> Steps; // 'b' lost at bottom, 'u' lost scrolled up,
                                                     // 'd' dropped, 'c' cleared
    std::size_t LineCount;
    std::optional<std::size_t> Drawn;
};

class CoreReadMarker : public testing::TestWithParam<MarkerCase> {};

TEST_P(CoreReadMarker, IsDrawnOnlyOverNewLines) {
    const MarkerCase& c = GetParam();
    TReadMarker marker;
    for (const auto& [step, n] : c.Steps) {
        switch (step) {
        case 'b':
            marker.FocusLost(true, n);
            break;
        case 'u':
            marker.FocusLost(false, n);
            break;
        case 'd':
            marker.LinesDropped(n);
            break;
        default:
            marker.Cleared();
        }
    }
    // The marker lies under the last line read, so the jump goes one further, to the first new
    // line. Where nothing is drawn there is no target either.
    EXPECT_EQ(marker.DrawnUnder(c.LineCount), c.Drawn);
    EXPECT_EQ(marker.JumpTarget(c.LineCount),
              c.Drawn ? std::optional<std::size_t>(*c.Drawn + 1) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CoreReadMarker,
    testing::Values(MarkerCase{"never", {}, 10, std::nullopt},
                    MarkerCase{"newLinesArrived", {{'b', 10}}, 12, 9},
                    MarkerCase{"nothingNew", {{'b', 10}}, 10, std::nullopt},
                    MarkerCase{"scrolledBackSetsNone", {{'u', 10}}, 12, std::nullopt},
                    MarkerCase{"movesWhenReadToTheBottom", {{'b', 10}, {'b', 15}}, 20, 14},
                    MarkerCase{"staysWhenLeftScrolledBack", {{'b', 10}, {'u', 15}}, 20, 9},
                    MarkerCase{"followsDroppedLines", {{'b', 10}, {'d', 4}}, 8, 5},
                    MarkerCase{"goesWithItsLine", {{'b', 10}, {'d', 10}}, 8, std::nullopt},
                    MarkerCase{"goesWithAClear", {{'b', 10}, {'c', 0}}, 12, std::nullopt}),
    [](const testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace ivok
