// SPDX-License-Identifier: GPL-2.0-or-later
// Which highlight rule marks a line, and which rules are refused.
#include "highlight.h"
#include "std_pattern_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ivok {
namespace {

// Checks which rule of a list marks a line, which line categories may be marked at all, and which
// rules are refused. The table test gives a highlighter the rules, an engine for expressions and
// the own login, then matches one line and compares the hit with the rule at the expected index.
// The tests after it cover a changing login, the categories and the error texts.
THighlightRule Rule(std::string text, bool regex = false, bool matchCase = false, bool on = true) {
    THighlightRule rule;
    rule.Text = std::move(text);
    rule.Regex = regex;
    rule.MatchCase = matchCase;
    rule.On = on;
    return rule;
}

// Leaves Text unset: what this rule looks for is the name given to SetOwnLogin, not a word of its
// own.
THighlightRule Login() {
    THighlightRule rule;
    rule.OwnLogin = true;
    return rule;
}

struct HighlightCase {
    // Also becomes part of the test's name through the generator below, so it must be unique and
    // hold only letters, digits or underscores.
    const char* Name;
    THighlightRules Rules;
    std::string Line;
    int Expected; // index of the rule in Rules, -1 for none
};

class CoreHighlight : public testing::TestWithParam<HighlightCase> {};

TEST_P(CoreHighlight, GivesTheFirstMatchingRule) {
    const HighlightCase& c = GetParam();
    // Declared before the highlighter, which is handed its address, so it is destroyed after it.
    test::TStdPatternEngine engine;
    THighlighter highlighter;
    highlighter.SetRules(c.Rules, &engine);
    highlighter.SetOwnLogin("Ann");
    const THighlightRule* hit = highlighter.Match(c.Line);
    if (c.Expected < 0) {
        EXPECT_EQ(hit, nullptr) << c.Line;
    } else {
        ASSERT_NE(hit, nullptr) << c.Line;
        // Compares contents, not addresses, so a case with two equal rules could not show which of
        // them was hit.
        EXPECT_EQ(*hit, c.Rules[static_cast<std::size_t>(c.Expected)]) << c.Line;
    }
}

// List order decides, whichever kind a rule is: a word beats a later expression and the other way
// round. Words match whole, and the apostrophe in "don't" does not set the "t" free, but ":)" is
// found right after a letter. Expressions also match inside words. A rule left out still counts in
// the index: with "(" refused, "x" is hit as 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, CoreHighlight,
    testing::Values(
        HighlightCase{"word", {Rule("del")}, "<bob> del it", 0},
        HighlightCase{"notInsideDelete", {Rule("del")}, "<bob> delete it", -1},
        HighlightCase{"notInsideDont", {Rule("t")}, "<bob> I don't", -1},
        HighlightCase{"caseIgnored", {Rule("Pizza")}, "<bob> PIZZA!", 0},
        HighlightCase{"caseKept", {Rule("Pizza", false, true)}, "<bob> PIZZA!", -1},
        HighlightCase{"caseKeptMatches", {Rule("Pizza", false, true)}, "<bob> Pizza!", 0},
        HighlightCase{"phrase", {Rule("good night")}, "<bob> Good Night all", 0},
        HighlightCase{"phraseSplitIsNone", {Rule("good night")}, "<bob> good nights", -1},
        HighlightCase{"off", {Rule("del", false, false, false)}, "<bob> del", -1},
        HighlightCase{"firstInListWins", {Rule("b"), Rule("a")}, "<bob> a b", 0},
        HighlightCase{"laterRuleWhenFirstMisses", {Rule("zz"), Rule("a")}, "<bob> a b", 1},
        HighlightCase{"sameFirstLetter", {Rule("abd"), Rule("abc")}, "<bob> abc", 1},
        HighlightCase{"punctuationRule", {Rule(":)")}, "<bob> hi:)", 0},
        HighlightCase{"ownLogin", {Login()}, "<bob> hi ann", 0},
        HighlightCase{"ownLoginWholeWord", {Login()}, "<bob> hi annie", -1},
        HighlightCase{"regex", {Rule("b[aeiou]g", true)}, "<bob> a BIG one", 0},
        HighlightCase{"regexCase", {Rule("b[aeiou]g", true, true)}, "<bob> a BIG one", -1},
        HighlightCase{"regexInsideWords", {Rule("lete", true)}, "<bob> delete", 0},
        HighlightCase{"badRegexLeftOut", {Rule("(", true), Rule("x")}, "<bob> x (", 1},
        HighlightCase{"wordBeatsLaterRegex", {Rule("x"), Rule(".", true)}, "<bob> x", 0},
        HighlightCase{"regexBeatsLaterWord", {Rule("o", true), Rule("x")}, "<bob> x", 0},
        HighlightCase{"emptyLine", {Rule("x")}, "", -1}),
    [](const testing::TestParamInfo<HighlightCase>& info) { return std::string(info.param.Name); });

TEST(CoreHighlight, OwnLoginFollowsTheLogin) {
    THighlighter highlighter;
    // No engine is needed here, as the only rule is not an expression.
    highlighter.SetRules({Login()}, nullptr);
    EXPECT_EQ(highlighter.Match("<bob> hi ann"), nullptr); // no login yet
    highlighter.SetOwnLogin("ann");
    EXPECT_NE(highlighter.Match("<bob> hi ann"), nullptr);
    // A new login replaces the old one: "ann" stops matching at once, and "ZED" matches because
    // case is ignored.
    highlighter.SetOwnLogin("zed");
    EXPECT_EQ(highlighter.Match("<bob> hi ann"), nullptr);
    EXPECT_NE(highlighter.Match("<bob> hi ZED"), nullptr);
}

TEST(CoreHighlight, OwnLinesAreNeverHighlighted) {
    const std::pair<int, bool> cases[] = {{tcDefault, true}, {tcServer, true},  {tcMe, true},
                                          {tcEmote, true},   {tcAboutMe, true}, {tcEcho, false},
                                          {tcMyTalk, false}, {tcOther, false}};
    for (const auto& [category, may] : cases) {
        EXPECT_EQ(MayHighlight(category), may) << category;
    }
}

// The text "(x" is a bad expression only when Regex is set. A login rule has no text either, but
// does not get the "Empty word" answer.
TEST(CoreHighlight, RuleErrors) {
    test::TStdPatternEngine engine;
    EXPECT_EQ(HighlightRuleError(Rule("x"), engine), "");
    EXPECT_EQ(HighlightRuleError(Rule("(x", false), engine), "");
    EXPECT_EQ(HighlightRuleError(Rule("(x", true), engine), "Bad expression: refused");
    EXPECT_EQ(HighlightRuleError(Rule(""), engine), "Empty word");
    EXPECT_EQ(HighlightRuleError(Login(), engine), "");
}

} // namespace
} // namespace ivok
