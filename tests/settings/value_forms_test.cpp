// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings.h"
#include "value_forms.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

// Pins the text forms of single settings values, calling the parsers and formatters directly
// without a settings file. The parsers write into variables the caller has already filled, so the
// tests start from known values and show which ones bad or short input leaves alone. That differs
// by form: a rectangle or colour keeps the old value, while a look's size or the keep-alive
// minutes fall to zero.
TEST(ValueForms, Flag) {
    const std::pair<const char*, bool> cases[] = {
        {"yes", true},   {"Yes", true}, {"YES", true}, {"y", false},    {"1", false},
        {"true", false}, {"", false},   {"no", false}, {"yes ", false}, {"yess", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(forms::ParseFlag(text), expected) << text;
    }
    EXPECT_STREQ(forms::FormatFlag(true), "yes");
    EXPECT_STREQ(forms::FormatFlag(false), "no");
}

TEST(ValueForms, RectangleKeepsFieldsForMissingNumbers) {
    struct Case {
        const char* text;
        TRect32 expected; // left, top, height, width
    };
    // The text gives width before height, but the struct holds height before width, so
    // "10,20,300,400" becomes {10, 20, 400, 300}. Parsing stops at the first thing that does not
    // fit: "10;20,30,40" sets only left, and a leading "x" sets nothing. A number too large is
    // held at 2147483647.
    const Case cases[] = {
        {"10,20,300,400", {10, 20, 400, 300}},
        {"-5, 6,7,8", {-5, 6, 8, 7}},
        {"10,20", {10, 20, 4, 3}},
        {"", {1, 2, 4, 3}},
        {"x,20,30,40", {1, 2, 4, 3}},
        {"10;20,30,40", {10, 2, 4, 3}},
        {"99999999999,0,0,0", {2147483647, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TRect32 r{1, 2, 4, 3};
        forms::ParseRect(c.text, r);
        EXPECT_EQ(r, c.expected) << c.text;
    }
    EXPECT_EQ(forms::FormatRect({50, 308, 77, 838}), "50,308,838,77");
}

TEST(ValueForms, Colour) {
    struct Case {
        const char* text;
        bool parsed;
        TColor expected;
    };
    // The prefix is optional and parsing ends at the first character that is not a hex digit, so
    // "0xC0C0C0,1" gives its first colour. A bare "0x" counts as zero, while text without any
    // digits returns false and keeps 0x123.
    const Case cases[] = {
        {"0x0000FF", true, 0xFF},
        {"0XeeFFee", true, 0xEEFFEE},
        {"ff", true, 0xFF},
        {"0x", true, 0},
        {"zz", false, 0x123},
        {"", false, 0x123},
        {"0xC0C0C0,1", true, 0xC0C0C0},
        {" 0x10", true, 0x10},
    };
    for (const Case& c : cases) {
        TColor colour = 0x123;
        EXPECT_EQ(forms::ParseColour(c.text, colour), c.parsed) << c.text;
        EXPECT_EQ(colour, c.expected) << c.text;
    }
}

TEST(ValueForms, BackgroundWithOneOrTwoColours) {
    TColor bg = 1, away = 2;
    forms::ParseBackground("0x112233", bg, away);
    EXPECT_EQ(bg, 0x112233u);
    EXPECT_EQ(away, 2u);
    forms::ParseBackground("0xEEFFEE,0xC0C0C0", bg, away);
    EXPECT_EQ(bg, 0xEEFFEEu);
    EXPECT_EQ(away, 0xC0C0C0u);
    // The two halves are parsed separately: a bad first colour keeps the old background, and the
    // second is still taken.
    forms::ParseBackground("junk,0x5", bg, away);
    EXPECT_EQ(bg, 0xEEFFEEu);
    EXPECT_EQ(away, 5u);
    EXPECT_EQ(forms::FormatBackground(0xEEFFEE, 0xc0c0c0), "0xEEFFEE,0xC0C0C0");
}

TEST(ValueForms, Look) {
    struct Case {
        const char* text;
        TFontParam expected; // size, colour, style
    };
    // Only the colour survives bad input, as "zz" keeps 0x777. A missing or unreadable size
    // becomes 0, and the style is always replaced. Everything after the second comma is the style,
    // in lower case and as a whole, so "b,i" matches nothing and gives fsNone.
    const Case cases[] = {
        {"0xff,12,bi", {12, 0xFF, fsBold | fsItalic}},
        {"0xff,12,ib", {12, 0xFF, fsBold | fsItalic}},
        {"0x880000,8,n", {8, 0x880000, fsNone}},
        {"0x1,9,i", {9, 1, fsItalic}},
        {"0x1,9,b", {9, 1, fsBold}},
        {"0x0,8,B", {8, 0, fsNone}},
        {"0x00ff00", {0, 0xFF00, fsNone}},
        {"0x1, -3,b", {-3, 1, fsBold}},
        {"0x1,x,b", {0, 1, fsBold}},
        {"zz,10,b", {10, 0x777, fsBold}},
        {"0x1,10,b,i", {10, 1, fsNone}},
    };
    for (const Case& c : cases) {
        TFontParam look{99, 0x777, fsBold | fsItalic};
        TSettings::ParseFontParam(c.text, look);
        EXPECT_EQ(look, c.expected) << c.text;
    }
    EXPECT_EQ(TSettings::FormatFontParam({12, 0xFF, fsBold | fsItalic}), "0xff,12,ib");
    EXPECT_EQ(TSettings::FormatFontParam({8, 0x880000, fsNone}), "0x880000,8,n");
    EXPECT_EQ(TSettings::FormatFontParam({8, 0, fsItalic}), "0x0,8,i");
    EXPECT_EQ(TSettings::FormatFontParam({8, 0, fsBold}), "0x0,8,b");
}

TEST(ValueForms, List) {
    using L = NameList;
    // Empty text is a list of one empty name, not an empty list, so an empty list formatted as ""
    // does not come back empty.
    EXPECT_EQ(forms::ParseList(""), (L{""}));
    EXPECT_EQ(forms::ParseList("C_a,"), (L{"C_a", ""}));
    EXPECT_EQ(forms::ParseList(",C_a"), (L{"", "C_a"}));
    EXPECT_EQ(forms::ParseList("C_a,,C_b"), (L{"C_a", "", "C_b"}));
    EXPECT_EQ(forms::ParseList(" a , b"), (L{" a ", " b"}));
    EXPECT_EQ(forms::FormatList({"C_a", "", "C_b"}), "C_a,,C_b");
    EXPECT_EQ(forms::FormatList({}), "");
}

TEST(ValueForms, Button) {
    TButtonStyle b{"old", "old"};
    TSettings::ParseButtonStyle("Hi,say hello, all", b);
    EXPECT_EQ(b, (TButtonStyle{"Hi", "say hello, all"}));
    // The split is at the first comma only. Without a comma the whole text is the second field and
    // the first is cleared, not left at its old value.
    TSettings::ParseButtonStyle("look", b);
    EXPECT_EQ(b, (TButtonStyle{"", "look"}));
    TSettings::ParseButtonStyle("Ping,ping $LOGIN", b);
    EXPECT_EQ(b, (TButtonStyle{"Ping", "ping $LOGIN"}));
    TSettings::ParseButtonStyle(",", b);
    EXPECT_EQ(b, (TButtonStyle{"", ""}));
}

TEST(ValueForms, KeepAlive) {
    struct Case {
        const char* text;
        int minutes;
        const char* command;
    };
    // Without a comma the whole text is the command and the minutes are 0, so "15" is a command.
    // Blanks and control characters before the command are dropped, and later commas belong to it.
    const Case cases[] = {
        {"5, say hi", 5, "say hi"}, {"15", 0, "15"},
        {"0,\\n", 0, "\\n"},        {"10,", 10, ""},
        {"x,cmd", 0, "cmd"},        {"3,\t\x01 a,b", 3, "a,b"},
    };
    for (const Case& c : cases) {
        std::int32_t minutes = -1;
        std::string command = "old";
        forms::ParseKeepAlive(c.text, minutes, command);
        EXPECT_EQ(minutes, c.minutes) << c.text;
        EXPECT_EQ(command, c.command) << c.text;
    }
    EXPECT_EQ(forms::FormatKeepAlive(0, "\\n"), "0,\\n");
    EXPECT_EQ(forms::FormatKeepAlive(10, ""), "10,");
}

} // namespace
} // namespace ivok
