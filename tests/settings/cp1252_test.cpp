// SPDX-License-Identifier: GPL-2.0-or-later
#include "cp1252.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

// Checks the conversion between Windows-1252 and UTF-8 in both directions, and the test that tells
// valid UTF-8 from other bytes.
TEST(Cp1252, EveryByteSurvivesTheRoundTripThroughUtf8) {
    std::string all;
    // The loop includes zero and the five bytes Windows-1252 leaves unassigned; those too need a
    // distinct UTF-8 form or they could not come back.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Cp1252, KnownCharacters) {
    struct Case {
        std::string cp1252;
        std::string utf8;
    };
    const Case cases[] = {
        {"abc", "abc"},           {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"}, // été
        {"\x80", "\xE2\x82\xAC"},                                     // euro sign
        {"\xB2", "\xC2\xB2"},                                         // ²
        {"\x9C", "\xC5\x93"},                                         // oe ligature
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(Cp1252, Utf8OutsideTheCodePageBecomesQuestionMark) {
    // The three bytes of one character give a single question mark, and reading resumes at "x".
    EXPECT_EQ(Utf8ToCp1252("\xE6\x97\xA5x"), "?x"); // a CJK character
}

TEST(Cp1252, InvalidUtf8IsRecognised) {
    EXPECT_FALSE(IsValidUtf8("\xE9t\xE9"));    // Windows-1252 text
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));     // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));     // cut short
    // The explicit length keeps the NUL in the string, and NUL is valid UTF-8.
    EXPECT_TRUE(IsValidUtf8(std::string("a\0b", 3)));
}

} // namespace
} // namespace ivok
