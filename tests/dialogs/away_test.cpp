// SPDX-License-Identifier: GPL-2.0-or-later
#include "away.h"
#include "version.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace ivok {
namespace {

// The two categories differ in size, colour and style, so a look taken from the wrong one is
// noticed. Colours are 0x00BBGGRR: 0x00804020 is red 0x20, green 0x40, blue 0x80.
TStyleParam MakeStyle() {
    TStyleParam style;
    style.Font = "DejaVu Sans Mono";
    style.Background = 0x00FFFFFF; // white
    style.AwayColor = 0x000000FF;  // red: the lowest byte is red
    // Categories count from one and the array from zero, hence the minus one. Bold and italic are
    // set here so that a test can see them being left out.
    style.Looks[tcDefault - 1] = {11, 0x00804020, fsBold | fsItalic};
    style.Looks[tcMe - 1] = {14, 0x0000FF00, fsNone};
    return style;
}

class AwayTest : public testing::Test {
protected:
    QColor Base() const { return Form.Memo->Background(); }

    TFormAway Form;
};

TEST_F(AwayTest, CreatedHiddenWithItsCaptionAndAnEmptyReadOnlyMemo) {
    EXPECT_FALSE(Form.isVisible());
    EXPECT_TRUE(Form.isWindow());
    EXPECT_EQ(Form.windowTitle(),
              QStringLiteral(" IVOK " IVOK_VERSION " - Your \"Away\" messages :"));
    EXPECT_EQ(Form.Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(Form.Lines().isEmpty());
    // Read-only: typing there writes nothing.
    QTest::keyClicks(Form.Memo, "abc");
    QTest::keyClick(Form.Memo, Qt::Key_Return);
    EXPECT_TRUE(Form.Lines().isEmpty());
    // Lines() being empty is not enough: the count also rules out a stray character in the text
    // itself.
    EXPECT_EQ(Form.Memo->CharacterCount(), 0);
}

struct PlaceCase {
    TRect32 Stored;
    TRect32 Placed;
};

// GoogleTest finds this by its name and argument type, and prints these two numbers for a case
// instead of its raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << "left " << c.Stored.Left << " top " << c.Stored.Top;
}

class PlaceOnScreenTest : public testing::TestWithParam<PlaceCase> {};

// Only a left or top edge greater than the screen's size moves, to that size less 32: left 2000 on
// a width of 1024 becomes 992, top 900 on a height of 768 becomes 736. An edge exactly at 1024 or
// 768 stays, and so do negative ones. Height and width are never changed.
TEST_P(PlaceOnScreenTest, EdgesBeyondTheScreenMove32PixelsInside) {
    EXPECT_EQ(TFormAway::PlaceOnScreen(GetParam().Stored, QSize(1024, 768)), GetParam().Placed);
}

// TRect32 is {Left, Top, Height, Width}.
INSTANTIATE_TEST_SUITE_P(Table, PlaceOnScreenTest,
                         testing::Values(PlaceCase{{100, 80, 300, 400}, {100, 80, 300, 400}},
                                         PlaceCase{{2000, 80, 300, 400}, {992, 80, 300, 400}},
                                         PlaceCase{{100, 900, 300, 400}, {100, 736, 300, 400}},
                                         PlaceCase{{1025, 769, 300, 400}, {992, 736, 300, 400}},
                                         PlaceCase{{1024, 768, 300, 400}, {1024, 768, 300, 400}},
                                         PlaceCase{{-50, -20, 300, 400}, {-50, -20, 300, 400}}));

TEST_F(AwayTest, PlacedFromPositionAwayAndReadBackUnchanged) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Height comes before width in TRect32, so this is 410 wide and 250 high; the unequal numbers
    // reveal a swap.
    TRect32 stored{20, 30, 250, 410};
    Form.PlaceFrom(stored);
    EXPECT_EQ(Form.Position(), stored);

    // Measured from the real screen, so the edge lies beyond it at any resolution.
    stored.Left = screen.width() + 500;
    Form.PlaceFrom(stored);
    EXPECT_EQ(Form.Position().Left, screen.width() - 32);
    EXPECT_EQ(Form.Position().Top, 30);
    EXPECT_EQ(Form.Position().Width, 410);
    EXPECT_EQ(Form.Position().Height, 250);
}

TEST_F(AwayTest, LookUsesTheDefaultCategoryWithoutBoldOrItalic) {
    const TStyleParam style = MakeStyle();
    // One line before the style and one after it, to show that a new look reaches text already in
    // the window as well as text still to come.
    Form.AppendLine("before the style");
    Form.ApplyLook(style, false);
    Form.AppendLine("after it");
    EXPECT_EQ(Base(), QColor(255, 255, 255));
    // Every message, the ones already there too.
    for (int line = 0; line < 2; ++line) {
        const TFontParam look = Form.Memo->LookAt(line);
        EXPECT_EQ(look.Color, 0x00804020u) << line;
        const QFont font = Form.Memo->FontFor(look);
        EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(font.pointSize(), 11);
        EXPECT_FALSE(font.bold());
        EXPECT_FALSE(font.italic());
    }

    // Same style, but the away flag now picks AwayColor in place of Background.
    Form.ApplyLook(style, true);
    EXPECT_EQ(Base(), QColor(255, 0, 0));
}

TEST_F(AwayTest, ShowingAppliesTheCurrentStyleAndAwayMark) {
    TStyleParam style = MakeStyle();
    bool away = true;
    // Both lambdas refer to the locals, so the changes made below while the window is hidden are
    // picked up at the next show without another call.
    Form.SetLookSource([&]() -> const TStyleParam& { return style; }, [&] { return away; });
    Form.show();
    EXPECT_EQ(Base(), QColor(255, 0, 0));
    Form.hide();

    away = false;
    style.Background = 0x00000000;
    Form.show();
    EXPECT_EQ(Base(), QColor(0, 0, 0));

    // Takes effect at once, with the window already open.
    Form.SetMemoBackground(0x00FF0000); // blue
    EXPECT_EQ(Base(), QColor(0, 0, 255));
}

TEST_F(AwayTest, CollectedLinesAreRightTrimmedAndShowTheWindow) {
    Form.AppendLine("12:00:01 <Qel> bob tells you: hi \r");
    // The single byte e9 must arrive as U+00E9, so the line is not read as UTF-8, where that byte
    // alone is invalid. The space after it also ends the hex escape.
    Form.AppendLine("12:00:02 anna: ask caf\xe9 \t");
    EXPECT_TRUE(Form.isVisible());
    EXPECT_EQ(Form.Lines(),
              (QStringList{"12:00:01 <Qel> bob tells you: hi", "12:00:02 anna: ask caf\u00e9"}));
}

TEST_F(AwayTest, F6InTheWindowEmptiesTheMessages) {
    Form.AppendLine("one");
    Form.AppendLine("two");
    // Shows that it is F6, not just a key press, that empties the window.
    QTest::keyClick(Form.Memo, Qt::Key_F5); // other keys do nothing here
    EXPECT_EQ(Form.Lines().size(), 2);
    QTest::keyClick(Form.Memo, Qt::Key_F6);
    EXPECT_TRUE(Form.Lines().isEmpty());
    EXPECT_TRUE(Form.isVisible());
}

TEST_F(AwayTest, F3InTheWindowHidesItAndActivatesTheMainWindowOnce) {
    // Counts over the whole test, so the second F3 must bring it to 2. A key handled by both the
    // memo and the window would count twice.
    QSignalSpy activate(&Form, &TFormAway::ActivateMainWindow);
    Form.AppendLine("one");
    QTest::keyClick(Form.Memo, Qt::Key_F3);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(activate.count(), 1);
    EXPECT_EQ(Form.Lines(), QStringList{"one"}); // hiding keeps the messages

    Form.show();
    QTest::keyClick(&Form, Qt::Key_F3); // the window itself, not only its memo
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(activate.count(), 2);
}

// The same call does both, going by whether the window is visible; it starts hidden, so the first
// call shows it.
TEST_F(AwayTest, F3OnTheMainWindowShowsOrHides) {
    Form.ToggleFromMainWindow();
    EXPECT_TRUE(Form.isVisible());
    Form.ToggleFromMainWindow();
    EXPECT_FALSE(Form.isVisible());
}

} // namespace
} // namespace ivok
