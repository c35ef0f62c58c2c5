/*
 * Drives a bare TTextIn, with no main window and no server, to pin down how it stores, paints,
 * trims and scrolls its lines. Text goes in through AppendText, which starts a new line, or
 * InsertText, which continues the last one. It is read back as bytes through Lines, as Unicode
 * through LineText, or as painted through ShownLook. Each test builds its own control, so no state
 * passes from one to the next. Calls between BeginBatch and EndBatch form one update, and the
 * scroll position is checked once that update has ended.
 */
#include "support.h"
#include "text_in.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// The colour is 0x00BBGGRR and the style an or of the fs flags, as in the styles themselves.
TFontParam Look(int size, TColor color, std::uint8_t style) {
    TFontParam look;
    look.Size = size;
    look.Color = color;
    look.Style = style;
    return look;
}

using test::ShownLook;
using test::TShownLook;

TEST(TextInLines, EveryLineBeginsWithALineBreak) {
    TTextIn text;
    EXPECT_TRUE(text.Lines().empty());
    text.AppendText("first", tcServer, Look(9, 0, fsNone));
    // The lines hold single bytes, here 0xE9 for "é"; only LineText turns them into Unicode.
    text.AppendText("caf\xe9", tcDefault, Look(8, 0, fsNone));
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"", "first", "caf\xe9"}));
    EXPECT_EQ(text.LineText(2), QString::fromUtf8("café"));
    text.InsertText("<Qel> Password:", tcServer, Look(9, 0, fsNone));
    EXPECT_EQ(text.Lines().back(), "caf\xe9<Qel> Password:");
    text.ClearAll();
    EXPECT_TRUE(text.Lines().empty());
}

TEST(TextInLooks, EachLineCarriesItsCategoryLook) {
    TTextIn text;
    text.SetFontName("No Such Face Here");
    EXPECT_EQ(text.FontFamily(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    struct Case {
        int Category;
        TFontParam Look;
        QColor Colour;
    };
    // Red is the lowest byte, so 0xFF0000 must be painted blue and 0x0000FF red.
    const Case cases[] = {
        {tcServer, Look(9, 0xFF0000, fsBold), QColor(0, 0, 255)},
        {tcMe, Look(12, 0x0000FF, fsItalic), QColor(255, 0, 0)},
        {tcMyTalk, Look(11, 0x009900, fsBold | fsItalic), QColor(0, 0x99, 0)},
        {tcDefault, Look(8, 0x000000, fsNone), QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        text.AppendText("line", c.Category, c.Look);
    }
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        const TShownLook shown = ShownLook(text, i + 1);
        EXPECT_EQ(shown.Colour, c.Colour) << i;
        EXPECT_EQ(shown.PointSize, c.Look.Size) << i;
        EXPECT_EQ(shown.Bold, c.Look.bold()) << i;
        EXPECT_EQ(shown.Italic, c.Look.italic()) << i;
        EXPECT_EQ(shown.Family, text.FontFamily()) << i;
    }
}

// A look prepared for a category may be reused only while its values stay the same: the second
// tcServer line must come out at 14 points and bold, not at 9.
TEST(TextInLooks, ALookChangedUnderTheSameCategoryIsPreparedAgain) {
    TTextIn text;
    text.AppendText("a", tcServer, Look(9, 0, fsNone));
    text.AppendText("b", tcServer, Look(14, 0, fsBold));
    EXPECT_EQ(ShownLook(text, 2).PointSize, 14);
    EXPECT_TRUE(ShownLook(text, 2).Bold);
}

TEST(TextInCapacity, OldestLinesAreDroppedInBatchesButStayInTheLines) {
    TTextIn text;
    const std::string body(99, 'x');
    // Each line has 99 characters plus at least one digit, so this many lines carry at least twice
    // the capacity and force drops.
    const int total = 2 * TTextIn::kMaxLength / 100;
    text.BeginBatch();
    for (int i = 0; i < total; ++i) {
        text.AppendText(std::to_string(i) + body, tcDefault, Look(8, 0, fsNone));
        // The limit holds after each append, even inside an open batch.
        ASSERT_LE(text.CharacterCount(), TTextIn::kMaxLength);
    }
    text.EndBatch();
    EXPECT_GT(text.DroppedLineCount(), 0u);
    // The window keeps at least seven eighths of its capacity after a drop.
    EXPECT_GE(text.CharacterCount(), TTextIn::kMaxLength - TTextIn::kTrimRoom - 200);
    const std::vector<std::string> lines = text.Lines();
    // One more than was appended, for the empty first line; lines dropped from the window are
    // still returned here.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(total) + 1);
    EXPECT_EQ(lines[0], "");
    for (int i = 0; i < total; ++i) {
        ASSERT_EQ(lines[static_cast<std::size_t>(i) + 1], std::to_string(i) + body);
    }
}

TEST(TextInScroll, ABatchKeepsAReaderWhoScrolledBackAndFollowsOnRequest) {
    TTextIn text;
    text.resize(300, 120);
    text.show();
    for (int i = 0; i < 100; ++i) {
        text.AppendText("line " + std::to_string(i), tcDefault, Look(10, 0, fsNone));
    }
    QScrollBar* bar = text.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(5);
    text.BeginBatch();
    EXPECT_EQ(text.ScrollPosition(), 5);
    for (int i = 0; i < 20; ++i) {
        text.AppendText("more", tcDefault, Look(10, 0, fsNone));
    }
    text.EndBatch();
    EXPECT_EQ(bar->value(), 5);
    text.BeginBatch();
    text.AppendText("answer", tcDefault, Look(10, 0, fsNone));
    // Asked for inside the batch; the bar is checked after EndBatch, which must not put the old
    // position back this time.
    text.RequestScrollToEnd();
    text.EndBatch();
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(TextInCapacity, DroppingMovesTheRememberedBottomWithTheText) {
    TTextIn text;
    const std::string body(1000, 'y');
    // Far above the 1100 lines appended, so the value stays positive: 300 dropped lines would
    // leave 4700.
    text.RememberedBottom = 5000;
    for (int i = 0; i < 1100; ++i) {
        text.AppendText(body, tcDefault, Look(8, 0, fsNone));
    }
    ASSERT_GT(text.DroppedLineCount(), 0u);
    EXPECT_EQ(text.RememberedBottom, 5000 - static_cast<int>(text.DroppedLineCount()));
}

} // namespace
} // namespace ivok
