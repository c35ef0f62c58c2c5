// SPDX-License-Identifier: GPL-2.0-or-later
// The matchers, the line categories with their captures, and command expansion.
#include "classify.h"
#include "matchers.h"
#include "subs_cmd.h"

#include <gtest/gtest.h>
#include <optional>

namespace ivok {
namespace {

// Pins down the text rules from the bottom up: first the byte matchers, then the classifier that
// sorts a whole line into a category, then the expansion of a command before it is sent. The
// classifier takes the login by reference and may rewrite it, so each check hands it a local
// string and, in the capture test, reads that string back. The tables pair lines that differ in
// one detail, so a changed rule shows up as one named or printed case.
TEST(CoreMatchers, BeginsWithIgnoresCaseOfLettersOnly) {
    EXPECT_TRUE(BeginsWith("<QEL> YOU TELL bob", "<Qel> You tell"));
    EXPECT_TRUE(BeginsWith("abc", ""));
    EXPECT_FALSE(BeginsWith("ab", "abc"));
    EXPECT_FALSE(BeginsWith("\xe9t\xe9", "\xc9T\xc9")); // bytes above 127 compare exactly
}

// The run before '>' must match in full: "Qelbot" is too long for "Qel" and "Qe" too short. An
// empty word matches only an empty run.
TEST(CoreMatchers, WordIsComparesTheWholeLeadingRun) {
    EXPECT_TRUE(WordIs("Qel> hi", "qel"));
    EXPECT_FALSE(WordIs("Qelbot> hi", "Qel"));
    EXPECT_FALSE(WordIs("Qe> hi", "Qel"));
    EXPECT_TRUE(WordIs("> hi", ""));
    EXPECT_FALSE(WordIs("a> hi", ""));
}

// A name that opens the line does not count, and a hit must end where the word ends, so "Ann!"
// matches and "Annie" does not. Unlike in Contains, an empty word is not found.
TEST(CoreMatchers, HasWordSkipsTheWordAtTheStart) {
    EXPECT_FALSE(HasWord("ann says hi", "ann"));
    EXPECT_TRUE(HasWord("<bob> hello Ann!", "ann"));
    EXPECT_FALSE(HasWord("<bob> hello Annie", "ann"));
    EXPECT_FALSE(HasWord("<bob> hello", ""));
}

// The cases with repeated spaces need the search to resume inside a failed attempt: in "a   b" the
// try at the first space fails on the third, and the match starts at the second. A text shorter
// than the pattern gives false.
TEST(CoreMatchers, ContainsComparesBytesExactly) {
    EXPECT_TRUE(Contains("<Qel> bob  tells you: x", " tells you:"));
    EXPECT_FALSE(Contains("<Qel> bob Tells you: x", " tells you:"));
    EXPECT_TRUE(Contains(" x", " x"));
    EXPECT_FALSE(Contains(" x", "  x"));
    EXPECT_TRUE(Contains("a   b", "  b"));
    EXPECT_FALSE(Contains("  ", "   "));
    EXPECT_TRUE(Contains("abc", ""));
    EXPECT_TRUE(Contains("xxleaves ", "leaves "));
    EXPECT_FALSE(Contains("leaves", "leaves "));
}

struct ClassifyCase {
    const char* Name;
    std::string Line;
    std::string OwnLogin;
    TextCategory Expected;
};

class CoreClassifyLine : public testing::TestWithParam<ClassifyCase> {};

TEST_P(CoreClassifyLine, GivesTheCategory) {
    const ClassifyCase& c = GetParam();
    // ClassifyLine needs a string it can change, and the parameter is const.
    std::string own = c.OwnLogin;
    EXPECT_EQ(ClassifyLine(c.Line, own).Category, c.Expected) << c.Line;
}

// Case matters for some phrases only: "YOU TELL" is still tcOther, but "Tells you" falls from tcMe
// to tcServer. "leaves " turns both an emote and a tell into tcServer. A leading time stamp is
// skipped, while a "<Qel>" quoted after another speaker has no effect.
INSTANTIATE_TEST_SUITE_P(
    Lines, CoreClassifyLine,
    testing::Values(ClassifyCase{"tell", "<Qel> You tell Bob: hi\r", "ann", tcOther},
                    ClassifyCase{"tellUpper", "<QEL> YOU TELL BOB: HI\r", "ann", tcOther},
                    ClassifyCase{"kickOther", "<Qel> You kick bob out\r", "ann", tcOther},
                    ClassifyCase{"tellsYou", "<Qel> Bob tells you: hi\r", "ann", tcMe},
                    ClassifyCase{"tellsYouCapital", "<Qel> Bob Tells you: hi\r", "ann", tcServer},
                    ClassifyCase{"beeps", "<Qel> Bob beeps you\r", "ann", tcMe},
                    ClassifyCase{"kicked", "<Qel> You are kicked out by Bob\r", "ann", tcMe},
                    ClassifyCase{"lastFailure", "<qel> last failure: x\r", "ann", tcMe},
                    ClassifyCase{"emote", "<Qel> * Bob waves\r", "ann", tcEmote},
                    ClassifyCase{"emoteLeaves", "<Qel> * Bob leaves the room\r", "ann", tcServer},
                    ClassifyCase{"meLeaves", "<Qel> Bob tells you: he leaves now\r", "ann",
                                 tcServer},
                    ClassifyCase{"server", "<Qel> Welcome, ann!\r", "", tcServer},
                    ClassifyCase{"qelbot", "<Qelbot> hi\r", "ann", tcDefault},
                    ClassifyCase{"bar", "|hello\r", "ann", tcMe},
                    ClassifyCase{"plain", "hello\r", "ann", tcDefault},
                    ClassifyCase{"myTalkCase", "<ann> hi\r", "Ann", tcMyTalk},
                    ClassifyCase{"aboutMe", "<bob> hi Ann!\r", "ann", tcAboutMe},
                    ClassifyCase{"notAboutMe", "<bob> hi Annie\r", "ann", tcDefault},
                    ClassifyCase{"quotedAway", "<bob> <Qel> You are away\r", "ann", tcDefault},
                    ClassifyCase{"stamped", "12:34:56 <Qel> Bob tells you: hi\r", "ann", tcMe},
                    ClassifyCase{"onlyStamp", "12:34:56 ", "ann", tcDefault},
                    ClassifyCase{"noLoginOdd", "<-> x\r", "", tcMyTalk},
                    ClassifyCase{"noLoginWord", "<bob> x\r", "", tcDefault},
                    ClassifyCase{"marker", "\x06", "ann", tcDefault}),
    [](const testing::TestParamInfo<ClassifyCase>& info) { return info.param.Name; });

// Two captures are checked together: a welcome line rewrites the login, and a tell, ask or reply
// yields the partner. Both are cut at nine characters, so "abcdefghijkl" becomes "abcdefghi". An
// empty capture still counts: "Welcome, !" empties the login, and "You tell :" gives an empty
// partner, which is not the same as none.
TEST(CoreClassifyCapture, WelcomeAndTellsCaptureAtMostNineCharacters) {
    struct Case {
        std::string Line;
        std::string Own;
        std::optional<std::string> Partner; // nothing: the partner stays as it was
    };
    const Case cases[] = {
        {"<Qel> Welcome, Ann!\r", "Ann", std::nullopt},
        {"<Qel> Welcome, !\r", "", std::nullopt},
        {"<Qel> Welcome, abcdefghijkl\r", "abcdefghi", std::nullopt},
        {"<Qel> You tell Bob: hi\r", "old", "Bob"},
        {"<Qel> You ask Bob: why\r", "old", "Bob"},
        {"<Qel> You reply to Bob: ok\r", "old", "Bob"},
        {"<Qel> You tell abcdefghijkl: hi\r", "old", "abcdefghi"},
        {"<Qel> You tell : hi\r", "old", ""},
        {"12:00:00 <Qel> You tell Bob: hi\r", "old", "Bob"},
        {"<bob> <Qel> You tell Eve: hi\r", "old", std::nullopt},
    };
    for (const Case& c : cases) {
        // Starts from "old" in every case, so a login left alone can be told from one that was
        // captured.
        std::string own = "old";
        const TClassified classified = ClassifyLine(c.Line, own);
        EXPECT_EQ(own, c.Own) << c.Line;
        EXPECT_EQ(classified.TellPartner, c.Partner) << c.Line;
    }
}

// The doubled backslashes put a real backslash and a letter into the text. Only \n and \r are
// turned into control characters here, \t stays as typed, and the keyword counts in capitals only.
// A login put in is not searched again, or one containing "$LOGIN" would expand forever.
TEST(CoreSubsCmd, ExpandsLineBreaksThenLogin) {
    struct Case {
        std::string Text;
        std::string Login;
        std::string Expected;
    };
    const Case cases[] = {
        {"Hi\\n$LOGIN is here", "Ann", "Hi\nAnn is here"},
        {"a\\tb", "Ann", "a\\tb"},
        {"$login", "Ann", "$login"},
        {"\\n", "Ann", "\n"},
        {"x\\r\\ny", "Ann", "x\r\ny"},
        {"<$LOGIN>", "", "<>"},
        {"$LOGIN$LOGIN", "$LOGIN", "$LOGIN$LOGIN"}, // a login holding the keyword ends
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubsCmd(c.Text, c.Login), c.Expected) << c.Text;
    }
}

} // namespace
} // namespace ivok
