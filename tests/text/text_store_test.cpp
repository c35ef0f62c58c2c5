// SPDX-License-Identifier: GPL-2.0-or-later
// The text window's line store: positions and lines, runs of one look, dropping the oldest lines
// to make room, and the looks it interns.
#include "text_store.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

// Colour 0 and no style are the defaults, so a test spells out just the part of a look that
// matters to it. Equal arguments build equal looks, and the tests lean on that when they ask for
// an id a second time.
TFontParam Look(int size, TColor color = 0, std::uint8_t style = fsNone) {
    return TFontParam{size, color, style};
}

// A store holding the empty first line, then `lines`, all in one look.
TTextStore StoreOf(const std::vector<std::string>& lines) {
    TTextStore store;
    // Ids come from the store that holds the lines. A caller can ask the returned store for the
    // same look again and go on with the id these lines use.
    const std::uint16_t look = store.LookId(Look(9));
    for (const std::string& line : lines) {
        // Append starts a new line rather than filling the empty first one, so lines[i] ends up as
        // line i + 1 of the store.
        store.Append(line, look);
    }
    return store;
}

// The bytes are copied into strings of their own, so the result doesn't depend on the store
// staying unchanged.
std::vector<std::string> LinesOf(const TTextStore& store) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < store.LineCount(); ++i) {
        lines.emplace_back(store.LineBytes(i));
    }
    return lines;
}

// The look of the byte at `column` of `line`: the last run starting at or before it.
std::uint16_t LookOfColumn(const TTextStore& store, std::size_t line, std::size_t column) {
    // Run starts are counted on the same scale as LineStart, not from the start of the line, so
    // the column has to be shifted before the two are compared.
    const std::size_t at = store.LineStart(line) + column;
    std::uint16_t look = 0;
    for (const TTextStore::TRun& run : store.RunsOf(line)) {
        // There is no early exit: a later run overwrites an earlier one, which relies on runs
        // being in ascending order. If two runs start at the same byte, the later one wins.
        if (run.Start <= at) {
            look = run.Look;
        }
    }
    return look;
}

TEST(TextStorePositions, AnEmptyStoreHoldsOneEmptyLine) {
    const TTextStore store;
    EXPECT_EQ(store.LineCount(), 1u);
    EXPECT_EQ(store.LineBytes(0), "");
    EXPECT_EQ(store.CharacterCount(), 0u);
    EXPECT_EQ(store.PositionOfLine(0), 0u);
    EXPECT_EQ(store.LineOfPosition(0), 0u);
}

TEST(TextStorePositions, EveryBreakCountsOneCharacter) {
    // Positions: line 0 holds only its break (0); "ab" is 1-2, break 3; "" is 4; "cde" 5-7, end 8.
    const TTextStore store = StoreOf({"ab", "", "cde"});
    // Four lines hold 0 + 2 + 0 + 3 characters and three breaks between them, 8 in all. The last
    // line has no break to count.
    EXPECT_EQ(store.CharacterCount(), 8u);
    const std::size_t lineStarts[] = {0, 1, 4, 5};
    for (std::size_t line = 0; line < 4; ++line) {
        EXPECT_EQ(store.PositionOfLine(line), lineStarts[line]) << line;
        EXPECT_EQ(store.LineOfPosition(store.PositionOfLine(line)), line) << line;
    }
    const std::size_t lineOf[] = {0, 1, 1, 1, 2, 3, 3, 3, 3};
    // The bound is inclusive because the end of the text is itself a valid position, even in an
    // empty store.
    for (std::size_t position = 0; position <= store.CharacterCount(); ++position) {
        EXPECT_EQ(store.LineOfPosition(position), lineOf[position]) << position;
    }
}

TEST(TextStorePositions, PositionsRoundTripThroughTheirLines) {
    const TTextStore store = StoreOf({"one", "", "", "three words here", "x", ""});
    for (std::size_t position = 0; position <= store.CharacterCount(); ++position) {
        const std::size_t line = store.LineOfPosition(position);
        // This one must stop the test, since the line is used as an index just below.
        ASSERT_LT(line, store.LineCount()) << position;
        const std::size_t start = store.PositionOfLine(line);
        EXPECT_LE(start, position) << position;
        // Equality is allowed for the position just after the last character. The next line starts
        // one further on, so the two bounds together leave exactly one possible line.
        EXPECT_LE(position, start + store.LineBytes(line).size()) << position;
    }
}

TEST(TextStoreRuns, InsertJoinsTheLastLineAndStartsARunOnlyWhenTheLookChanges) {
    TTextStore store;
    const std::uint16_t plain = store.LookId(Look(9));
    const std::uint16_t bold = store.LookId(Look(9, 0, fsBold));
    store.Append("ab", plain);
    store.Insert("cd", plain);
    EXPECT_EQ(store.LineCount(), 2u);
    EXPECT_EQ(store.LineBytes(1), "abcd");
    ASSERT_EQ(store.RunsOf(1).size(), 1u);
    EXPECT_EQ(store.RunsOf(1)[0].Start, store.LineStart(1));
    EXPECT_EQ(store.RunsOf(1)[0].Look, plain);

    store.Insert("ef", bold);
    EXPECT_EQ(store.LineBytes(1), "abcdef");
    ASSERT_EQ(store.RunsOf(1).size(), 2u);
    EXPECT_EQ(store.RunsOf(1)[1].Start, store.LineStart(1) + 4);
    EXPECT_EQ(store.RunsOf(1)[1].Look, bold);
    EXPECT_EQ(store.CharacterCount(), 7u);

    // The next line starts in its own look, whatever the last run of the line before.
    store.Append("gh", plain);
    ASSERT_EQ(store.RunsOf(2).size(), 1u);
    EXPECT_EQ(store.RunsOf(2)[0].Look, plain);
    EXPECT_EQ(store.RunsOf(1).size(), 2u);
    EXPECT_EQ(store.LineBytes(1), "abcdef");
}

TEST(TextStoreRuns, AnEmptyLineKeepsTheLookItWasStartedIn) {
    TTextStore store;
    const std::uint16_t plain = store.LookId(Look(9));
    const std::uint16_t big = store.LookId(Look(20));
    store.Append("", big);
    ASSERT_EQ(store.RunsOf(1).size(), 1u);
    EXPECT_EQ(store.RunsOf(1)[0].Look, big);
    store.Insert("x", plain);
    EXPECT_EQ(store.LineBytes(1), "x");
    // Asked by column and not by counting runs: it makes no difference here whether the first
    // look's run was replaced or a second one was added at the same start.
    EXPECT_EQ(LookOfColumn(store, 1, 0), plain);
}

TEST(TextStoreLooks, EachLookIsKeptOnce) {
    TTextStore store;
    // Counting from here avoids assuming that a new store has no looks yet.
    const std::size_t before = store.LookCount();
    const TFontParam red = Look(9, 0x0000FF);
    const TFontParam redBold = Look(9, 0x0000FF, fsBold);
    const std::uint16_t first = store.LookId(red);
    EXPECT_EQ(store.LookCount(), before + 1);
    EXPECT_EQ(store.LookId(red), first);
    for (int i = 0; i < 100; ++i) {
        store.Append("line", store.LookId(red));
    }
    EXPECT_EQ(store.LookCount(), before + 1);
    const std::uint16_t second = store.LookId(redBold);
    EXPECT_NE(second, first);
    EXPECT_EQ(store.LookCount(), before + 2);
    EXPECT_EQ(store.Look(first), red);
    EXPECT_EQ(store.Look(second), redBold);
}

TEST(TextStoreClear, ClearLeavesOneEmptyLineAndKeepsTheLooks) {
    TTextStore store = StoreOf({"one", "two"});
    const std::uint16_t bold = store.LookId(Look(9, 0, fsBold));
    const std::size_t looks = store.LookCount();
    store.Clear();
    EXPECT_EQ(LinesOf(store), std::vector<std::string>{""});
    EXPECT_EQ(store.CharacterCount(), 0u);
    EXPECT_EQ(store.LookCount(), looks);
    // An id handed out before Clear must still mean the same look, as the Append below uses it
    // without asking again.
    EXPECT_EQ(store.LookId(Look(9, 0, fsBold)), bold);
    store.Append("again", bold);
    EXPECT_EQ(LinesOf(store), (std::vector<std::string>{"", "again"}));
    EXPECT_EQ(store.PositionOfLine(1), 1u);
    EXPECT_EQ(store.CharacterCount(), 6u);
}

struct MakeRoomCase {
    const char* Name;
    // Room plays no part in deciding whether to drop, only in how far: once the store's characters
    // plus Incoming exceed Capacity, lines go until at most Capacity - Room - Incoming characters
    // are left, or a single line.
    std::size_t Incoming, Capacity, Room;
    std::vector<std::string> Dropped; // after the one already there
    std::vector<std::string> Kept;
};

// GoogleTest finds this by its name and namespace and prints the case name in its messages instead
// of raw bytes.
void PrintTo(const MakeRoomCase& c, std::ostream* out) {
    *out << c.Name;
}

class TextStoreMakeRoom : public testing::TestWithParam<MakeRoomCase> {};

// The store holds "", "aaaa", "bbbb", "cccc", "dddd": 16 characters and 4 breaks, 20 in all.
TEST_P(TextStoreMakeRoom, DropsWholeOldestLinesUntilTheRoomIsFree) {
    const MakeRoomCase& c = GetParam();
    TTextStore store;
    const std::uint16_t plain = store.LookId(Look(9));
    const std::uint16_t bold = store.LookId(Look(9, 0, fsBold));
    store.Append("aaaa", plain);
    // A line in two looks, changing at column 2, shows whether run starts still match their bytes
    // once older lines are gone.
    store.Append("bb", bold);
    store.Insert("bb", plain);
    store.Append("cccc", bold);
    store.Append("dddd", plain);
    ASSERT_EQ(store.CharacterCount(), 20u);

    TDroppedLines dropped;
    // An entry from before the call shows that MakeRoom adds to the list without clearing it, and
    // that its result counts this call's lines alone.
    dropped.Add("earlier");
    const std::size_t went = store.MakeRoom(c.Incoming, c.Capacity, c.Room, &dropped);
    std::vector<std::string> expected{"earlier"};
    expected.insert(expected.end(), c.Dropped.begin(), c.Dropped.end());
    EXPECT_EQ(dropped.Copies(), expected);
    EXPECT_EQ(went, c.Dropped.size());
    EXPECT_EQ(LinesOf(store), c.Kept);

    // What stays is whole and still in its looks, its positions counted from 0 again.
    std::size_t characters = 0;
    for (std::size_t line = 0; line < store.LineCount(); ++line) {
        EXPECT_EQ(store.PositionOfLine(line), characters) << line;
        EXPECT_EQ(store.LineOfPosition(characters), line) << line;
        characters += store.LineBytes(line).size() + 1;
        const std::string bytes(store.LineBytes(line));
        if (bytes == "bbbb") {
            // Columns 1 and 2 lie on either side of the change of look, so a run shifted by one
            // byte in either direction would fail here.
            EXPECT_EQ(LookOfColumn(store, line, 1), bold);
            EXPECT_EQ(LookOfColumn(store, line, 2), plain);
        } else if (!bytes.empty()) {
            EXPECT_EQ(LookOfColumn(store, line, 0), bytes == "cccc" ? bold : plain) << bytes;
        }
    }
    // The loop counted a break for the last line too, which has none. With "bbbb", "cccc" and
    // "dddd" kept, the sum is 15 and the store holds 14.
    EXPECT_EQ(store.CharacterCount(), characters - 1);
}

// "FitsExactly" has 20 + 10 = 30, which is not over the limit, so nothing goes although a room of
// 5 is asked. One more character in "NoRoomAsked" makes 31, and dropping the empty line's break is
// enough. In "TheLastLineStays" the incoming text alone exceeds the capacity, so the target would
// be below zero. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextStoreMakeRoom,
    testing::Values(
        MakeRoomCase{"FitsExactly", 10, 30, 5, {}, {"", "aaaa", "bbbb", "cccc", "dddd"}},
        MakeRoomCase{"NoRoomAsked", 11, 30, 0, {""}, {"aaaa", "bbbb", "cccc", "dddd"}},
        // Down to 30 - 5 - 11 = 14 characters: the empty line and "aaaa" go, 6 with their breaks.
        MakeRoomCase{"RoomAsked", 11, 30, 5, {"", "aaaa"}, {"bbbb", "cccc", "dddd"}},
        // Down to 13: 14 is one too many, so "bbbb" goes as well, the whole line.
        MakeRoomCase{"WholeLinesOnly", 11, 30, 6, {"", "aaaa", "bbbb"}, {"cccc", "dddd"}},
        MakeRoomCase{"TheLastLineStays", 100, 30, 5, {"", "aaaa", "bbbb", "cccc"}, {"dddd"}}),
    [](const testing::TestParamInfo<MakeRoomCase>& info) { return info.param.Name; });

TEST(TextStoreMakeRoomAgain, AppendsAfterADropKeepTheirPositions) {
    TTextStore store = StoreOf({"aaaa", "bbbb", "cccc"});
    TDroppedLines dropped;
    // 15 held and 10 incoming exceed 20, so at most 10 may stay: the empty line leaves 14, "aaaa"
    // leaves 9.
    ASSERT_EQ(store.MakeRoom(10, 20, 0, &dropped), 2u);
    EXPECT_EQ(dropped.Copies(), (std::vector<std::string>{"", "aaaa"}));
    store.Append("dd", store.LookId(Look(9)));
    store.Insert("d", store.LookId(Look(9)));
    EXPECT_EQ(LinesOf(store), (std::vector<std::string>{"bbbb", "cccc", "ddd"}));
    EXPECT_EQ(store.CharacterCount(), 13u);
    // "bbbb" takes 0-4 and "cccc" 5-9 with their breaks, so the new line starts at 10 and the text
    // ends at 13.
    EXPECT_EQ(store.PositionOfLine(2), 10u);
    EXPECT_EQ(store.LineOfPosition(13), 2u);
}

// A drop notice is the oldest line: it goes with the others but is no line to hand over.
TEST(TextStoreMakeRoomAgain, TheFirstUnsavedLinesGoButAreNotHandedOver) {
    TTextStore store = StoreOf({"aaaa", "bbbb", "cccc"});
    TDroppedLines dropped;
    // The last argument keeps the first line out of the copies, yet the result still counts it:
    // two lines went, one was handed over.
    ASSERT_EQ(store.MakeRoom(10, 20, 0, &dropped, 1), 2u);
    EXPECT_EQ(dropped.Copies(), std::vector<std::string>{"aaaa"});
    EXPECT_EQ(LinesOf(store), (std::vector<std::string>{"bbbb", "cccc"}));
}

} // namespace
} // namespace ivok
