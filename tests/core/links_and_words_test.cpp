// SPDX-License-Identifier: GPL-2.0-or-later
// Where web addresses begin and end in a line, and whole-word matching.
#include "link_finder.h"
#include "word_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ivok {
namespace {

// Links lists the expected addresses in the order they stand in the line, and an empty list means
// that none may be found.
struct LinkCase {
    const char* Name;
    std::string Line;
    std::vector<std::string> Links;
};

class CoreFindLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(CoreFindLinks, GivesTheAddresses) {
    const LinkCase& c = GetParam();
    std::vector<std::string> found;
    // The spans are byte offsets and lengths into the line. Turning them back into text lets a
    // failure show the address that was cut wrongly.
    for (const TLinkSpan& span : FindLinks(c.Line)) {
        found.push_back(c.Line.substr(span.Start, span.Length));
    }
    EXPECT_EQ(found, c.Links) << c.Line;
}

// Punctuation is dropped from the end of an address but kept inside it. A closing bracket is
// dropped only when the address does not hold its opening one. With an ending like "A_(b))." the
// full stop goes first, then the last parenthesis, which has no partner, and the one closing "(b"
// stays. The scheme must be http or https in either case, must not continue a word, and needs
// something after its slashes.
INSTANTIATE_TEST_SUITE_P(
    Lines, CoreFindLinks,
    testing::Values(
        LinkCase{
            "plain", "<bob> see http://example.org/a?b=c#d now", {"http://example.org/a?b=c#d"}},
        LinkCase{"https", "https://x.org", {"https://x.org"}},
        LinkCase{"upperScheme", "HTTPS://X.ORG/A", {"HTTPS://X.ORG/A"}},
        LinkCase{"fullStop", "go to https://x.org/page.", {"https://x.org/page"}},
        LinkCase{"manyTrailing", "https://x.org/a?!.,;:", {"https://x.org/a"}},
        LinkCase{"innerPunctuationKept", "https://x.org/a.b,c;d:e", {"https://x.org/a.b,c;d:e"}},
        LinkCase{"unmatchedParen", "(see https://x.org/a)", {"https://x.org/a"}},
        LinkCase{"unmatchedBracket", "[https://x.org/a]", {"https://x.org/a"}},
        LinkCase{"balancedParen",
                 "https://en.wikipedia.org/wiki/Tree_(set_theory)",
                 {"https://en.wikipedia.org/wiki/Tree_(set_theory)"}},
        LinkCase{"balancedInsideParen",
                 "(https://en.wikipedia.org/wiki/A_(b)).",
                 {"https://en.wikipedia.org/wiki/A_(b)"}},
        LinkCase{"balancedBracket", "https://x.org/a[1]", {"https://x.org/a[1]"}},
        LinkCase{"parenThenStop", "https://x.org/a).", {"https://x.org/a"}},
        LinkCase{"two", "http://a.org and https://b.org", {"http://a.org", "https://b.org"}},
        LinkCase{"quoted", "\"https://x.org/q\"", {"https://x.org/q"}},
        LinkCase{"angle", "<https://x.org/q>", {"https://x.org/q"}},
        LinkCase{"ftpIsNone", "ftp://x.org/file", {}},
        LinkCase{"fileIsNone", "file:///etc/passwd", {}},
        LinkCase{"javascriptIsNone", "javascript:alert(1)", {}},
        LinkCase{"insideWordIsNone", "xhttp://x.org", {}},
        LinkCase{"schemeAloneIsNone", "http:// and https://.", {}},
        LinkCase{"threeSlashesIsNone", "http:///etc", {}},
        LinkCase{"noSchemeIsNone", "www.example.org", {}},
        LinkCase{"endsAtTab", "http://x.org\tnext", {"http://x.org"}}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.Name); });

TEST(CoreFindLinks, LinkAtGivesTheSpanHoldingAByte) {
    const std::string line = "a http://x.org b";
    const auto links = FindLinks(line);
    // The checks below take the address of the first element, so the test has to stop here if
    // there is none.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(LinkAt(links, 1), nullptr);
    EXPECT_EQ(LinkAt(links, 2), &links[0]);
    // The address is 12 bytes long and starts at byte 2, so 13 is its last byte and 14 is already
    // the space. The result points into the list given, which must therefore outlive it.
    EXPECT_EQ(LinkAt(links, 13), &links[0]);
    EXPECT_EQ(LinkAt(links, 14), nullptr);
}

struct WordCase {
    const char* Name;
    std::string Text;
    std::string Word;
    bool MatchCase;
    // This is the byte offset of the first whole-word match, or kNone.
    std::size_t Expected;
};

class CoreWholeWord : public testing::TestWithParam<WordCase> {};

TEST_P(CoreWholeWord, FindsOnlyWholeWords) {
    const WordCase& c = GetParam();
    EXPECT_EQ(FindWholeWord(c.Text, c.Word, c.MatchCase), c.Expected) << c.Text;
}

constexpr std::size_t kNone = std::string::npos;

// Letters, digits, underscores and accented letters next to a match make it part of a longer word,
// and the search then goes on: in "delete del" the match at 0 is refused and the one at 7 counts.
// An apostrophe after a letter joins what follows it, so "t" is not found in "don't", but it does
// not join what stands before it, so "bob" is found in "bob's". The phrase needs its single space,
// which is why the first "good  morning" is passed over and the result is 17. An empty word
// matches nothing, not even at 0.
INSTANTIATE_TEST_SUITE_P(
    Words, CoreWholeWord,
    testing::Values(WordCase{"alone", "del", "del", false, 0},
                    WordCase{"notInsideDelete", "please delete it", "del", false, kNone},
                    WordCase{"notAtEndOfWord", "model", "del", false, kNone},
                    WordCase{"afterTheLongerWord", "delete del", "del", false, 7},
                    WordCase{"caseIgnored", "hi DEL!", "del", false, 3},
                    WordCase{"caseKept", "hi DEL!", "del", true, kNone},
                    WordCase{"notInsideDont", "don't", "t", false, kNone},
                    WordCase{"notInsideDontCurly", "don\x92t", "t", false, kNone},
                    WordCase{"quotedWord", "'tis", "tis", false, 1},
                    WordCase{"possessive", "bob's hat", "bob", false, 0},
                    WordCase{"digitsJoin", "bob2 here", "bob", false, kNone},
                    WordCase{"underscoreJoins", "bob_x", "bob", false, kNone},
                    WordCase{"accentedJoins", "caf\xe9", "caf", false, kNone},
                    WordCase{"accentFolds", "CAF\xc9 ouvert", "caf\xe9", false, 0},
                    WordCase{"phrase", "a good  morning, good morning", "good morning", false, 17},
                    WordCase{"punctuationWord", "well :) ok", ":)", false, 5},
                    WordCase{"empty", "abc", "", false, kNone},
                    WordCase{"longerThanText", "ab", "abc", false, kNone}),
    [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.Name); });

TEST(CoreWholeWord, FoldByteFoldsWindows1252Letters) {
    // The pairs are chosen at the edges. 0xC0 to 0xDE fold by adding 0x20, but 0xD7 between them
    // is the multiplication sign and stays. 0x9F has its small letter far away at 0xFF, 0xDF has
    // no single-byte capital, and "[" comes right after "Z".
    const std::pair<unsigned char, unsigned char> cases[] = {
        {'A', 'a'},   {'z', 'z'},   {0xC0, 0xE0}, {0xDE, 0xFE}, {0xD7, 0xD7}, {0x8A, 0x9A},
        {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}, {0xDF, 0xDF}, {'[', '['}};
    for (const auto& [from, to] : cases) {
        // The byte is printed as a number, since a raw character above 0x7F would be unreadable in
        // the failure message.
        EXPECT_EQ(FoldByte(from), to) << int(from);
    }
}

} // namespace
} // namespace ivok
