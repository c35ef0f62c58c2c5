// SPDX-License-Identifier: GPL-2.0-or-later
// The regular expressions of the program: matches in Windows-1252 text at byte offsets, case,
// empty matches skipped, the reason for a bad pattern, and a long line.
#include "qt_pattern_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace ivok {
namespace {

struct PatternCase {
    const char* Name;
    std::string Pattern;
    bool MatchCase;
    std::string Text;
    std::size_t From;
    std::optional<TPatternMatch> Expected;
};

TEST(QtPatternEngine, FindsAtByteOffsets) {
    const PatternCase cases[] = {
        {"plain", "b+", false, "abbbc", 0, TPatternMatch{1, 3}},
        {"fromAnOffset", "b", false, "abab", 2, TPatternMatch{3, 1}},
        {"caseIgnored", "CAF\xc9", false, "un caf\xe9", 0, TPatternMatch{3, 4}},
        {"caseKept", "CAF\xc9", true, "un caf\xe9", 0, std::nullopt},
        {"afterEuroSign", "x", false, "\x80\x80x", 0, TPatternMatch{2, 1}},
        {"emptyMatchesSkipped", "a*", false, "bba", 0, TPatternMatch{2, 1}},
        {"onlyEmptyMatches", "z*", false, "abc", 0, std::nullopt},
        {"wordBoundary", "\\bdel\\b", false, "delete del", 0, TPatternMatch{7, 3}},
    };
    TQtPatternEngine engine;
    for (const PatternCase& c : cases) {
        TCompiledPattern compiled = engine.Compile(c.Pattern, c.MatchCase);
        ASSERT_TRUE(compiled.Pattern) << c.Name << ": " << compiled.Error;
        EXPECT_EQ(compiled.Pattern->Find(c.Text, c.From), c.Expected) << c.Name;
    }
}

TEST(QtPatternEngine, ABadPatternGivesTheReason) {
    TQtPatternEngine engine;
    const TCompiledPattern compiled = engine.Compile("a(b", false);
    EXPECT_FALSE(compiled.Pattern);
    EXPECT_EQ(compiled.Error, "missing closing parenthesis at offset 3");
}

TEST(QtPatternEngine, ALongLineEndsWithAnAnswer) {
    // A group repeated per character is what makes a recursive engine run out of stack and end
    // the program; here it ends with an answer (a match, or none once the engine's limit is
    // reached), and a simple pattern finds its match at the end of the full window's worth.
    TQtPatternEngine engine;
    const std::string line = std::string(1048575 - 1, 'a') + "c";
    const TCompiledPattern group = engine.Compile("(a|b)*c", false);
    ASSERT_TRUE(group.Pattern);
    const auto answer = group.Pattern->Find(line, 0);
    EXPECT_TRUE(!answer || *answer == (TPatternMatch{0, line.size()}));
    const TCompiledPattern simple = engine.Compile("a+c", false);
    ASSERT_TRUE(simple.Pattern);
    EXPECT_EQ(simple.Pattern->Find(line, 0), (TPatternMatch{0, line.size()}));
}

} // namespace
} // namespace ivok
