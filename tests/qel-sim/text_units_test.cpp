// SPDX-License-Identifier: GPL-2.0-or-later
// The byte-level pieces: line assembly from a telnet stream, the who table's columns, time
// texts, and how talk is garbled.

#include "garble.h"
#include "line_assembler.h"
#include "wire_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelsim {
namespace {

// Feeds small inputs to the text functions and compares whole results, with no socket involved.
// The assembler and garble checks are table driven: each entry becomes one test, and a single body
// runs the entry's input through the code and compares the outcome. The assembler is the one piece
// that keeps state between calls, so its cases are lists of chunks in arrival order. The other
// checks pass plain values and need no order of calls.
struct AssemblyCase {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct.
// Without it a failing case is printed as raw bytes.
void PrintTo(const AssemblyCase& c, std::ostream* os) {
    *os << c.name;
}

class QelSimLineAssembly : public ::testing::TestWithParam<AssemblyCase> {};

TEST_P(QelSimLineAssembly, GivesTheLines) {
    // The limit of 10 is small enough for short literals to pass it: of "0123456789abcdef" the
    // first ten bytes are kept, the rest up to the line feed is dropped, and "ok" starts afresh.
    LineAssembler assembler(10);
    std::vector<std::string> out;
    for (const std::string& chunk : GetParam().chunks) {
        // Finished lines are appended to the same vector while an unfinished one stays in the
        // assembler. With "a", "b\r", "\ncd", "\n" the third chunk completes "ab" and the fourth
        // "cd".
        assembler.feed(chunk, out);
    }
    EXPECT_EQ(out, GetParam().lines);
}

// The name of a case becomes part of the test name, so it must be unique and made of letters and
// digits. Literals are split after a hex escape because the escape swallows every hex digit that
// follows: "\x01ab" would be one escape, not a byte and two letters. The lone NUL needs an
// explicit length, since a plain literal would end at it and give an empty chunk.
INSTANTIATE_TEST_SUITE_P(
    Cases, QelSimLineAssembly,
    ::testing::Values(
        AssemblyCase{"CrLf", {"ab\r\ncd\r\n"}, {"ab", "cd"}},
        AssemblyCase{"BareLf", {"ab\ncd\n"}, {"ab", "cd"}},
        AssemblyCase{"HalfLinesJoin", {"a", "b\r", "\ncd", "\n"}, {"ab", "cd"}},
        AssemblyCase{"UnfinishedLineWaits", {"ab\ncd"}, {"ab"}},
        AssemblyCase{"EmptyLinesKept", {"\r\n\n"}, {"", ""}},
        AssemblyCase{"TelnetCrNul", {"ab\r", std::string("\0", 1), "\n"}, {"ab"}},
        AssemblyCase{"TelnetOptionRemoved",
                     {"\xff\xfd\x01"
                      "ab\n"},
                     {"ab"}},
        AssemblyCase{"TelnetOptionSplitAcrossReads",
                     {"a\xff", "\xfb",
                      "\x01"
                      "b\n"},
                     {"ab"}},
        AssemblyCase{"DoubledIacIsOneByte",
                     {"a\xff\xff"
                      "b\n"},
                     {"a\xff"
                      "b"}},
        AssemblyCase{"TwoByteCommandRemoved",
                     {"a\xff\xf1"
                      "b\n"},
                     {"ab"}},
        AssemblyCase{"SubnegotiationRemoved",
                     {"a\xff\xfa\x18\x01"
                      "xterm\xff\xf0"
                      "b\n"},
                     {"ab"}},
        AssemblyCase{"OverlongLineCut", {"0123456789abcdef\nok\n"}, {"0123456789", "ok"}},
        AssemblyCase{"OverlongAcrossReadsCut", {"01234567", "89abc", "def\n"}, {"0123456789"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QelSimLineAssembly, HoldsNoMoreThanTheLimitOfAnEndlessLine) {
    LineAssembler assembler(1024);
    std::vector<std::string> out;
    const std::string megabyte(1 << 20, 'x');
    assembler.feed(megabyte, out);
    // The second megabyte shows that bytes past the limit are still dropped once the buffer is
    // full, instead of the count starting over or growing.
    assembler.feed(megabyte, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(assembler.pendingBytes(), 1024u);
}

TEST(QelSimWhoColumns, HeaderWordsStandOverTheirColumns) {
    const std::string header(kWhoHeader);
    // 0-based offsets: login 0-7, group 9-16, channel 18-25, idle 27-32, on for 34-39, C 41,
    // host from 56.
    EXPECT_EQ(header.find("Login"), 1u);
    EXPECT_EQ(header.find("Group"), 10u);
    EXPECT_EQ(header.find("Channel"), 18u);
    EXPECT_EQ(header.find("Idle"), 28u); // the idle column is 27-32 and right-aligned
    EXPECT_EQ(header.find("On For"), 34u);
    // The blanks are part of the search because a bare "C" would already match at 18, in
    // "Channel". A hit at 40 puts the letter at 41, over the mark.
    EXPECT_EQ(header.find(" C "), 40u);
    EXPECT_EQ(header.find("From host"), 56u);
}

TEST(QelSimWhoColumns, RowFieldsSitInFixedColumns) {
    WhoRow row{"alice", "guest", "Cafe", "12s", "1:05", '*', "127.0.0.1"};
    const std::string line = whoRowLine(row);
    EXPECT_EQ(line, "alice    guest    Cafe        12s   1:05 *              127.0.0.1");
    EXPECT_EQ(line.substr(0, 8), "alice   ");
    EXPECT_EQ(line.substr(9, 8), "guest   ");
    EXPECT_EQ(line.substr(18, 8), "Cafe    ");
    // Times are padded on the left, names on the right: "12s" has three characters and gets three
    // blanks in front to fill its six.
    EXPECT_EQ(line.substr(27, 6), "   12s");
    EXPECT_EQ(line.substr(34, 6), "  1:05");
    EXPECT_EQ(line[41], '*');
    EXPECT_EQ(line.substr(56), "127.0.0.1");
}

TEST(QelSimWhoColumns, LongValuesAreCutToTheirColumn) {
    // Names are cut to eight characters, so "longgroupname" becomes "longgrou". "*Away*" and
    // "123:45" fill their six exactly, which leaves a single blank between the columns.
    WhoRow row{"abcdefgh", "longgroupname", std::string(kHiddenChannel), "*Away*", "123:45",
               ' ',        "localhost"};
    const std::string line = whoRowLine(row);
    EXPECT_EQ(line, "abcdefgh longgrou -HIDDENC *Away* 123:45                localhost");
}

TEST(QelSimWhoColumns, TableHasHeaderRuleRowsAndCount) {
    const auto lines = whoTableLines({WhoRow{"a", "g", "Hall", "0s", "0:00", ' ', "h"},
                                      WhoRow{"b", "g", "Hall", "0s", "0:00", ' ', "h"}});
    // Header, rule, two rows and the count line make five. The check is fatal because the lines
    // below index up to 4.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], kWhoHeader);
    EXPECT_EQ(lines[1], std::string(kWhoHeader.size(), '-'));
    EXPECT_EQ(lines[4], "<Qel> There are 2 users.");
    EXPECT_EQ(whoTableLines({WhoRow{}}).back(), "<Qel> There is 1 user.");
}

TEST(QelSimTimeTexts, IdleOnForAndStamps) {
    EXPECT_EQ(idleText(0), "0s");
    EXPECT_EQ(idleText(59), "59s");
    EXPECT_EQ(idleText(60), "1m");
    // Only the largest whole unit is shown and the rest is cut off, not rounded: 3599 seconds are
    // 59 minutes and 59 seconds, which reads "59m".
    EXPECT_EQ(idleText(3599), "59m");
    EXPECT_EQ(idleText(3600), "1h");
    EXPECT_EQ(idleText(3 * 86400), "3d");
    // A negative time, as a clock set back could give, reads as zero.
    EXPECT_EQ(idleText(-5), "0s");
    EXPECT_EQ(onForText(0), "0:00");
    EXPECT_EQ(onForText(3900), "1:05");
    EXPECT_EQ(timeStamp(0), "00:00:00 ");
    EXPECT_EQ(timeStamp(13 * 3600 + 4 * 60 + 5), "13:04:05 ");
    // The stamp wraps at midnight: 86401 seconds are one day and one second. Its trailing blank
    // belongs to the text.
    EXPECT_EQ(timeStamp(86400 + 1), "00:00:01 ");
}

TEST(QelSimTypedText, ControlBytesDroppedAndIacDoubled) {
    // The tab turns into a blank, the escape and bell bytes vanish, and the outer blanks are
    // trimmed. The printable "[2J" after the escape byte stays.
    EXPECT_EQ(cleanTypedText("  hi\tthere\x1b[2J\x07  "), "hi there[2J");
    EXPECT_EQ(cleanTypedText("\x01\x02 "), "");
    EXPECT_EQ(cleanTypedText("caf\xe9"), "caf\xe9");
    // This is the reverse of the assembler's DoubledIacIsOneByte case, so a 0xFF byte in talk
    // survives the trip.
    EXPECT_EQ(escapeIac("a\xff"
                        "b"),
              "a\xff\xff"
              "b");
}

TEST(QelSimNames, LoginAndChannelNames) {
    EXPECT_TRUE(isValidName("abc123"));
    EXPECT_TRUE(isValidName("ABCDEFGH"));
    EXPECT_FALSE(isValidName(""));
    // Nine letters are one too many; eight is also the width of the name columns in the who table.
    EXPECT_FALSE(isValidName("abcdefghi"));
    EXPECT_FALSE(isValidName("a-b"));
    EXPECT_FALSE(isValidName("caf\xe9"));
    EXPECT_TRUE(sameName("Alice", "aLICE"));
    EXPECT_FALSE(sameName("Alice", "Alic"));
}

// The number is text because parsing it is part of the check. The name serves both as the expected
// mode name and as the label gtest prints.
struct GarbleCase {
    const char* number;
    Garble mode;
    const char* name;
    const char* seen;
};

void PrintTo(const GarbleCase& c, std::ostream* os) {
    *os << c.name;
}

class QelSimGarble : public ::testing::TestWithParam<GarbleCase> {};

TEST_P(QelSimGarble, TalkAsTheListenerSeesIt) {
    const auto mode = garbleFromNumber(GetParam().number);
    // Fatal, because reading an empty optional below would be undefined.
    ASSERT_TRUE(mode.has_value());
    EXPECT_EQ(*mode, GetParam().mode);
    EXPECT_EQ(garbleName(*mode), GetParam().name);
    EXPECT_EQ(garbleText("Hello big world", *mode), GetParam().seen);
}

// How the sample changes: sleep gives a Z and one z per letter, so "big" is "Zzzz"; crazy
// alternates case over letters without counting blanks, so "B" follows "o" as a capital; shuffle
// keeps the outer letters and here turns "ell" into "lle"; gag gives one m per letter and then
// "ph".
INSTANTIATE_TEST_SUITE_P(
    Modes, QelSimGarble,
    ::testing::Values(GarbleCase{"0", Garble::Normal, "normal", "Hello big world"},
                      GarbleCase{"-1", Garble::None, "none", ""},
                      GarbleCase{"-2", Garble::Sleep, "sleep", "Zzzzzz Zzzz Zzzzzz"},
                      GarbleCase{"-3", Garble::Crazy, "crazy", "hElLo BiG wOrLd"},
                      GarbleCase{"-4", Garble::Shuffle, "shuffle", "Hlleo big wlrod"},
                      GarbleCase{"-5", Garble::Vowel, "vowel", "Hll bg wrld"},
                      GarbleCase{"-6", Garble::Gag, "gag", "mmmmmph mmmph mmmmmph"}));

TEST(QelSimGarble, NumbersOutsideTheRangeAreRefused) {
    // "-0" and "00" equal zero as numbers but are still refused, so the exact spelling counts. "1"
    // and "-7" lie just outside the range.
    for (const char* bad : {"1", "-7", "", "x", "-0", "00"}) {
        EXPECT_FALSE(garbleFromNumber(bad).has_value()) << bad;
    }
}

} // namespace
} // namespace qelsim
