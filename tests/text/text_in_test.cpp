// SPDX-License-Identifier: GPL-2.0-or-later
#include "support.h"
#include "text_in.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// Tests the message window itself: how text becomes lines and rows, which lines go when it is
// full, and what then happens to the view, the selection and the painted pixels. Rules about lines
// and selections are checked on a bare window. Rows, painting and mouse handling need real
// geometry, so the TextInShown fixture shows a small window and turns positions into pixels and
// back. Its tests append text, call Flush, and then read boxes, move the scroll bar or send
// events.
TFontParam Look(int size, TColor color, std::uint8_t style) {
    return test::MakeLook(size, color, style);
}

using test::ShownLook;
using test::TShownLook;

TEST(TextInLines, EveryLineBeginsWithALineBreak) {
    TTextIn text;
    EXPECT_TRUE(text.Lines().empty());
    text.AppendText("first", Look(9, 0, fsNone));
    text.AppendText("caf\xe9", Look(8, 0, fsNone));
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"", "first", "caf\xe9"}));
    EXPECT_EQ(text.LineText(2), QString::fromUtf8("café"));
    text.InsertText("<Qel> Password:", Look(9, 0, fsNone));
    EXPECT_EQ(text.Lines().back(), "caf\xe9<Qel> Password:");
    text.ClearAll();
    EXPECT_TRUE(text.Lines().empty());
}

TEST(TextInLooks, EachLineCarriesItsCategoryLook) {
    TTextIn text;
    text.SetFontName("No Such Face Here");
    EXPECT_EQ(text.FontFamily(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    struct Case {
        TFontParam Look;
        QColor Colour;
    };
    // The looks of the server, a tell, the user's own talk and the rest.
    const Case cases[] = {
        {Look(9, 0xFF0000, fsBold), QColor(0, 0, 255)},
        {Look(12, 0x0000FF, fsItalic), QColor(255, 0, 0)},
        {Look(11, 0x009900, fsBold | fsItalic), QColor(0, 0x99, 0)},
        {Look(8, 0x000000, fsNone), QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        text.AppendText("line", c.Look);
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

TEST(TextInLooks, ALookChangedUnderTheSameCategoryIsPreparedAgain) {
    TTextIn text;
    text.AppendText("a", Look(9, 0, fsNone));
    text.AppendText("b", Look(14, 0, fsBold));
    EXPECT_EQ(ShownLook(text, 2).PointSize, 14);
    EXPECT_TRUE(ShownLook(text, 2).Bold);
}

TEST(TextInCapacity, OldestLinesAreDroppedInBatchesButStayInTheLines) {
    TTextIn text;
    const std::string body(99, 'x');
    // A line is at least 99 + 1 characters and a break, so this many come to about twice the
    // capacity. Lines must therefore go while the batch is still open, and the limit is checked
    // after each append.
    const int total = 2 * TTextIn::kMaxLength / 100;
    text.BeginBatch();
    for (int i = 0; i < total; ++i) {
        text.AppendText(std::to_string(i) + body, Look(8, 0, fsNone));
        ASSERT_LE(text.CharacterCount(), TTextIn::kMaxLength);
    }
    text.EndBatch();
    EXPECT_GT(text.DroppedLineCount(), 0u);
    // The window keeps at least seven eighths of its capacity after a drop.
    EXPECT_GE(text.CharacterCount(), TTextIn::kMaxLength - TTextIn::kTrimRoom - 200);
    const std::vector<std::string> lines = text.Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(total) + 1);
    EXPECT_EQ(lines[0], "");
    for (int i = 0; i < total; ++i) {
        ASSERT_EQ(lines[static_cast<std::size_t>(i) + 1], std::to_string(i) + body);
    }
}

// Without a request the view stays at row 5, where the reader left it, although 20 lines arrive
// below. The request is made while the batch is open, and its effect is checked after EndBatch
// against the maximum that includes the new line.
TEST(TextInScroll, ABatchKeepsAReaderWhoScrolledBackAndFollowsOnRequest) {
    TTextIn text;
    text.resize(300, 120);
    text.show();
    for (int i = 0; i < 100; ++i) {
        text.AppendText("line " + std::to_string(i), Look(10, 0, fsNone));
    }
    QScrollBar* bar = text.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(5);
    text.BeginBatch();
    EXPECT_EQ(text.ScrollPosition(), 5);
    for (int i = 0; i < 20; ++i) {
        text.AppendText("more", Look(10, 0, fsNone));
    }
    text.EndBatch();
    EXPECT_EQ(bar->value(), 5);
    text.BeginBatch();
    text.AppendText("answer", Look(10, 0, fsNone));
    text.RequestScrollToEnd();
    text.EndBatch();
    EXPECT_EQ(bar->value(), bar->maximum());
}

// One row comes off for each dropped line here. 5000 is well above the 1100 lines appended, so the
// remembered row cannot fall to 0.
TEST(TextInCapacity, DroppingMovesTheRememberedBottomWithTheText) {
    TTextIn text;
    const std::string body(1000, 'y');
    text.Bottom().JumpedTo(5000);
    for (int i = 0; i < 1100; ++i) {
        text.AppendText(body, Look(8, 0, fsNone));
    }
    ASSERT_GT(text.DroppedLineCount(), 0u);
    EXPECT_EQ(text.Bottom().Row(), 5000 - static_cast<int>(text.DroppedLineCount()));
}

// A shown window in the system's fixed font, a few rows high.
class TextInShown : public testing::Test {
protected:
    // The unknown font name makes the window fall back to the system's fixed font. Boxes and rows
    // are of use only once the window is exposed, so a failed wait is fatal and keeps the test
    // body from running.
    void SetUp() override {
        Text.SetFontName("No Such Face Here");
        Text.resize(300, 120);
        Text.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Text));
    }
    void Append(const std::string& line, TColor colour = 0, int size = 10,
                std::uint8_t style = fsNone) {
        Text.AppendText(line, Look(size, colour, style));
    }
    // Just inside the left edge of a character: the pointer there means the position before it.
    QPoint LeftOf(int position) const {
        // A character out of view has an empty box, so scroll to it before asking for this point.
        const QRect box = Text.CharacterRect(position);
        return {box.left() + 1, box.center().y()};
    }
    // The position at the left end of the top row in view.
    int TopLeftPosition() const {
        // Goes down pixel by pixel, since the topmost ones may belong to no row; the first answer
        // that is not negative is the top row. -1 means that no text was found in the view.
        for (int y = 0; y < Text.viewport()->height(); ++y) {
            const int position = Text.PositionAt(QPoint(0, y));
            if (position >= 0) {
                return position;
            }
        }
        return -1;
    }
    // The column where the second row of `line` begins, with the view at the top.
    int SecondRowColumn(int line) {
        // This moves the view, so a caller that needs its scroll position has to set it again. The
        // point asked about lies one row height below the middle of the line's first row. The line
        // must therefore start in view and wrap, or the answer belongs to another line.
        Text.verticalScrollBar()->setValue(0);
        const QRect first = Text.CharacterRect(Text.PositionOf(line, 0));
        const int position = Text.PositionAt(QPoint(0, first.center().y() + first.height()));
        return position - Text.PositionOf(line, 0);
    }

    TTextIn Text;
};

// Five characters a word, less the last blank: Words(120) is 599 long. A count below 1 still gives
// one word.
std::string Words(int count) {
    std::string words = "word";
    for (int i = 1; i < count; ++i) {
        words += " word";
    }
    return words;
}

using TextInRows = TextInShown;

TEST_F(TextInRows, ALongLineWrapsIntoRowsThatTheScrollBarCounts) {
    Append("first");
    Append(Words(120));
    Text.Flush();
    QScrollBar* bar = Text.verticalScrollBar();
    // Two lines would fit in the view; their rows do not.
    ASSERT_GT(bar->maximum(), 0);
    const int column = SecondRowColumn(2);
    EXPECT_GT(column, 0);
    // The blank at the wrap stays at the end of the upper row, so it is the character just before
    // the second row.
    EXPECT_EQ(Text.LineText(2).at(column - 1), QChar(' ')) << "wrapped at a space";

    // Each step of the bar moves the view by one row, down to the last row.
    bar->setValue(0);
    int top = TopLeftPosition();
    EXPECT_EQ(top, 0);
    // On entry top is the first position in view at value - 1. A pass measures its box there,
    // steps down to find the next top position, steps back to see that position exactly one row
    // lower in the old view, and steps down again so that the next pass starts right.
    for (int value = 1; value <= bar->maximum(); ++value) {
        SCOPED_TRACE(value);
        const QRect topBox = Text.CharacterRect(top);
        const int rowHeight = topBox.height();
        ASSERT_GT(rowHeight, 0);
        bar->setValue(value);
        const int next = TopLeftPosition();
        ASSERT_GT(next, top);
        bar->setValue(value - 1);
        EXPECT_EQ(Text.CharacterRect(next).top(), topBox.top() + rowHeight);
        bar->setValue(value);
        top = next;
    }
    // The last character has to be in view and less than two row heights from the bottom, so the
    // bar's maximum neither cuts the text off nor leaves a large gap below it.
    const QRect last = Text.CharacterRect(Text.CharacterCount() - 1);
    ASSERT_FALSE(last.isEmpty()) << "the last row is in view at the end";
    EXPECT_LE(last.bottom(), Text.viewport()->height());
    EXPECT_GT(last.bottom(), Text.viewport()->height() - 2 * last.height());
}

// Twice the width needs fewer rows and wraps later. Going back to 300 must give the first numbers
// again, so nothing of the wide layout may remain.
TEST_F(TextInRows, ResizingCountsTheRowsAgain) {
    Append(Words(120));
    Text.Flush();
    QScrollBar* bar = Text.verticalScrollBar();
    const int narrowMaximum = bar->maximum();
    const int narrowColumn = SecondRowColumn(1);
    ASSERT_GT(narrowMaximum, 0);

    Text.resize(600, 120);
    QCoreApplication::processEvents();
    Text.Flush();
    EXPECT_LT(bar->maximum(), narrowMaximum);
    const int wideColumn = SecondRowColumn(1);
    EXPECT_GT(wideColumn, narrowColumn);
    EXPECT_EQ(Text.LineText(1).at(wideColumn - 1), QChar(' '));

    Text.resize(300, 120);
    QCoreApplication::processEvents();
    Text.Flush();
    EXPECT_EQ(bar->maximum(), narrowMaximum);
    EXPECT_EQ(SecondRowColumn(1), narrowColumn);
}

TEST_F(TextInRows, ResizingKeepsTheReadersPlace) {
    for (int i = 0; i < 40; ++i) {
        Append("line " + std::to_string(i) + " " + Words(20));
    }
    Text.Flush();
    QScrollBar* bar = Text.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 20);
    for (const bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd ? "at the end" : "scrolled back");
        Text.resize(300, 120);
        QCoreApplication::processEvents();
        bar->setValue(atEnd ? bar->maximum() : bar->maximum() / 2 + 1);
        const int top = TopLeftPosition();
        // A line's start begins a row at whatever width, so a top row starting there would be too
        // easy to keep. The test needs one further inside a line.
        ASSERT_GT(top - Text.PositionOf(Text.LineOfPosition(top), 0), 0) << "a row inside a line";
        // The second width is reached from 600, not from 300, while top is still the position
        // noted at 300: the place has to survive both changes.
        for (const int width : {600, 200}) {
            SCOPED_TRACE(width);
            Text.resize(width, 120);
            QCoreApplication::processEvents();
            Text.Flush();
            if (atEnd) {
                EXPECT_EQ(bar->value(), bar->maximum());
            } else {
                // The row on top now is the one holding the text that was on top.
                const int now = TopLeftPosition();
                const QRect was = Text.CharacterRect(top);
                EXPECT_FALSE(was.isEmpty()) << "the text that was on top is out of view";
                // After the new wrap the old top text may sit in the middle of a row, so its box
                // is compared with the box of that row's first character: both must have the same
                // upper edge.
                EXPECT_EQ(was.top(), Text.CharacterRect(now).top());
                EXPECT_LE(now, top) << "the row on top begins after the text that was there";
            }
        }
    }
}

TEST(TextInLines, ACarriageReturnOrLineFeedInsideTheTextBreaksTheLine) {
    struct Case {
        const char* Name;
        std::string Appended;
        std::string Inserted;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"carriage return", "a\rb", "", {"", "a", "b"}},
        {"line feed", "a\nb", "", {"", "a", "b"}},
        {"both: two breaks", "a\r\nb", "", {"", "a", "", "b"}},
        {"at the end", "a\r", "", {"", "a", ""}},
        {"inserted", "a", "b\rc", {"", "ab", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextIn text;
        text.AppendText(c.Appended, Look(10, 0, fsNone));
        // The part before an inserted break ends the last line and the rest starts a new one:
        // after "a", inserting b, a carriage return and c gives "ab" and "c". The other cases
        // insert an empty string, which changes nothing.
        text.InsertText(c.Inserted, Look(10, 0, fsNone));
        EXPECT_EQ(text.Lines(), c.Lines);
        EXPECT_EQ(text.LineCount(), static_cast<int>(c.Lines.size()));
        EXPECT_EQ(text.LineText(text.LineCount() - 1), QString::fromStdString(c.Lines.back()));
    }
}

// The selection runs from 5 + 4 = 9 to 14, the end of the text. New text goes in at 14, so that is
// the position which could be carried along. It is tried once as the caret and once as the anchor,
// the first argument of SetSelection, and must stay put through two additions.
TEST(TextInSelection, ASelectionEndingAtTheEndDoesNotGrowWithNewText) {
    struct Case {
        const char* Name;
        bool AnchorAtEnd;
        bool NewLines; // appended lines, or text inserted at the end
    };
    const Case cases[] = {
        {"position at the end, new lines", false, true},
        {"anchor at the end, new lines", true, true},
        {"position at the end, text at the end", false, false},
        {"anchor at the end, text at the end", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextIn text;
        text.AppendText("one", Look(10, 0, fsNone));
        text.AppendText("two words", Look(10, 0, fsNone));
        const int start = text.PositionOf(2, 4);
        const int end = text.CharacterCount();
        if (c.AnchorAtEnd) {
            text.SetSelection(end, start);
        } else {
            text.SetSelection(start, end);
        }
        ASSERT_EQ(text.SelectedText(), "words");
        for (int i = 0; i < 2; ++i) {
            if (c.NewLines) {
                text.AppendText("three", Look(10, 0, fsNone));
            } else {
                text.InsertText(" and more", Look(10, 0, fsNone));
            }
        }
        text.Flush();
        EXPECT_EQ(text.SelectionStart(), start);
        EXPECT_EQ(text.SelectionEnd(), end);
        EXPECT_EQ(text.SelectedText(), "words");
    }
}

TEST_F(TextInShown, TheKeyboardBringsTheReaderToTheNewestLineUnlessItWasPlaced) {
    struct Case {
        const char* Name;
        Qt::FocusReason Reason;
        bool ScrolledBack;
        int PlacedOnLine; // -1: the caret was never placed
        int CaretLine;
    };
    const Case cases[] = {
        {"tab, at the bottom", Qt::TabFocusReason, false, -1, 40},
        {"shortcut, at the bottom", Qt::ShortcutFocusReason, false, -1, 40},
        {"a click places the caret itself", Qt::MouseFocusReason, false, -1, 0},
        {"scrolled back to the oldest lines", Qt::TabFocusReason, true, -1, 0},
        {"placed by the reader", Qt::TabFocusReason, false, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Text.ClearAll();
        for (int i = 0; i < 40; ++i) {
            Append("line " + std::to_string(i));
        }
        Text.Flush();
        if (c.PlacedOnLine >= 0) {
            // Both ends alike: a caret without a selection, which still counts as placed.
            Text.SetSelection(Text.PositionOf(c.PlacedOnLine, 0),
                              Text.PositionOf(c.PlacedOnLine, 0));
        }
        QScrollBar* bar = Text.verticalScrollBar();
        bar->setValue(c.ScrolledBack ? 0 : bar->maximum());
        QFocusEvent arrival(QEvent::FocusIn, c.Reason);
        QApplication::sendEvent(&Text, &arrival);
        EXPECT_EQ(Text.LineOfPosition(Text.CursorPosition()), c.CaretLine);
        EXPECT_FALSE(Text.HasSelection());
    }
}

// The whole text is a break, "one", a break and "two", so the selection runs from 2 to 7.
// SelectAll starts with the break that ends the empty first line.
TEST(TextInSelection, SelectedTextBreaksLinesWithNewlines) {
    TTextIn text;
    text.AppendText("one", Look(10, 0, fsNone));
    text.AppendText("two", Look(10, 0, fsNone));
    text.SetSelection(text.PositionOf(1, 1), text.PositionOf(2, 2));
    EXPECT_EQ(text.SelectedText(), "ne\ntw");
    EXPECT_EQ(text.TextRange(0, text.CharacterCount()), "\none\ntwo");
    text.SelectAll();
    EXPECT_EQ(text.SelectedText(), "\none\ntwo");
    text.ClearSelection();
    EXPECT_FALSE(text.HasSelection());
    EXPECT_EQ(text.SelectedText(), "");
}

TEST(TextInSelection, CopyPutsTheSelectedTextOnTheClipboard) {
    TTextIn text;
    text.AppendText("one", Look(10, 0, fsNone));
    text.AppendText("two", Look(10, 0, fsNone));
    QGuiApplication::clipboard()->clear();
    // Anchor at 7 and caret at 2, so the copy must come out in reading order from a backward
    // selection.
    text.SetSelection(text.PositionOf(2, 2), text.PositionOf(1, 1));
    text.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ne\ntw");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text.SelectedText());
}

using TextInPointer = TextInShown;

TEST_F(TextInPointer, DraggingSelectsAndMouseUpComesAfterTheSelection) {
    Append("alpha beta gamma");
    Append("second line");
    Text.Flush();
    struct Case {
        const char* Name;
        int PressLine, PressColumn;
        int ReleaseLine, ReleaseColumn;
        QString Selected;
    };
    const Case cases[] = {
        {"forward", 1, 6, 1, 10, "beta"},
        {"backward", 1, 16, 1, 11, "gamma"},
        {"across a break", 1, 11, 2, 6, "gamma\nsecond"},
    };
    QString selectedAtMouseUp;
    std::vector<std::pair<Qt::MouseButton, QPoint>> mouseUps;
    // Takes the selection at the moment of the signal. A handler must find it finished, so the
    // release has to be worked into the selection before MouseUp is emitted.
    QObject::connect(&Text, &TTextIn::MouseUp, [&](Qt::MouseButton button, QPoint pos) {
        mouseUps.emplace_back(button, pos);
        selectedAtMouseUp = Text.SelectedText();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        mouseUps.clear();
        Text.ClearSelection();
        const int press = Text.PositionOf(c.PressLine, c.PressColumn);
        const int release = Text.PositionOf(c.ReleaseLine, c.ReleaseColumn);
        QWidget* viewport = Text.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LeftOf(press));
        QTest::mouseMove(viewport, LeftOf((press + release) / 2));
        QTest::mouseMove(viewport, LeftOf(release));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, LeftOf(release));
        EXPECT_EQ(Text.SelectedText(), c.Selected);
        EXPECT_EQ(Text.SelectionStart(), std::min(press, release));
        EXPECT_EQ(Text.SelectionEnd(), std::max(press, release));
        EXPECT_EQ(Text.CursorPosition(), release);
        ASSERT_EQ(mouseUps.size(), 1u);
        EXPECT_EQ(mouseUps[0].first, Qt::LeftButton);
        // MouseUp reports in the window's own coordinates, while the events are given in the
        // viewport's.
        EXPECT_EQ(mouseUps[0].second, viewport->mapTo(&Text, LeftOf(release)));
        EXPECT_EQ(selectedAtMouseUp, c.Selected);
    }
}

// Clicks go to the centre of a character, so it is clear which one is meant. Brackets and
// punctuation are not part of the word: column 2 is the o in <bob> and selects bob alone.
TEST_F(TextInPointer, ADoubleClickSelectsTheWord) {
    Append("<bob> hi, ann! alpha");
    Text.Flush();
    struct Case {
        int Column;
        QString Word;
    };
    const Case cases[] = {{2, "bob"}, {11, "ann"}, {17, "alpha"}, {7, "hi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Word.toStdString());
        Text.ClearSelection();
        const QPoint at = Text.CharacterRect(Text.PositionOf(1, c.Column)).center();
        QWidget* viewport = Text.viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(Text.SelectedText(), c.Word);
    }
}

// Lines of 1000 characters that wrap into several rows each, told apart by their first word.
std::string LongLine(int number) {
    char head[16];
    std::snprintf(head, sizeof head, "L%05d ", number);
    std::string line = head;
    // The head takes 7 characters for numbers up to 99999. Adding 5 at a time, the loop stops at 7
    // + 198 * 5 = 997, and the last three make it 1000.
    while (line.size() < 995) {
        line += "abcd ";
    }
    return line + "end";
}

void AppendLongLines(TTextIn& text, int from, int count) {
    text.BeginBatch();
    for (int i = from; i < from + count; ++i) {
        text.AppendText(LongLine(i), Look(10, 0, fsNone));
    }
    text.EndBatch();
}

// A click right after a double click at the same place takes the line without its break. The next
// one starts over and clears the selection, so the count must not run on past three.
TEST_F(TextInPointer, AThirdClickTakesTheLine) {
    Append("alpha beta gamma");
    Append("second line");
    Text.Flush();
    const QPoint at = Text.CharacterRect(Text.PositionOf(1, 7)).center();
    QWidget* viewport = Text.viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(Text.SelectedText(), "beta");
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(Text.SelectedText(), "alpha beta gamma");
    // A click after that is a click again.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(Text.HasSelection());
}

TEST_F(TextInPointer, ADragHeldAboveTheTopScrollsAndSelectsAlong) {
    for (int i = 0; i < 40; ++i) {
        Append("line " + std::to_string(i));
    }
    Text.Flush();
    QScrollBar* bar = Text.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int start = bar->value();
    const int press = TopLeftPosition() + 2;
    QWidget* viewport = Text.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, LeftOf(press));
    QTest::mouseMove(viewport, QPoint(LeftOf(press).x(), -5));
    // The move itself scrolls one row. The rows after that must come without a new mouse event,
    // and the wait allows up to 5 seconds for two more.
    EXPECT_EQ(bar->value(), start - 1);
    // Held there, it goes on a row at a time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() <= start - 3; }, 5000));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(LeftOf(press).x(), -5));
    EXPECT_EQ(Text.SelectionEnd(), press);
    // With the view three rows up, the pointer is over the third line before the pressed one, so
    // the selection must begin before the start of the line two above it.
    EXPECT_LT(Text.SelectionStart(), Text.PositionOf(Text.LineOfPosition(press) - 2, 0));
    const QPoint topRow(LeftOf(press).x(), Text.CharacterRect(TopLeftPosition()).center().y());
    EXPECT_EQ(Text.SelectionStart(), Text.PositionAt(topRow)) << "to the top row in view";
    const int released = bar->value();
    QTest::qWait(300);
    EXPECT_EQ(bar->value(), released) << "the release stops the scrolling";
}

using TextInDropping = TextInShown;

// 1000 lines fill the window to just under its capacity; 100 more make it drop the oldest.
TEST_F(TextInDropping, DroppedRowsComeOffTheScrollBarAndTheViewStaysOnItsText) {
    AppendLongLines(Text, 0, 1000);
    Text.Flush();
    ASSERT_EQ(Text.DroppedLineCount(), 0u);
    QScrollBar* bar = Text.verticalScrollBar();
    bar->setValue(bar->maximum() / 2 + 3); // scrolled back, a row inside a line
    const int before = bar->value();
    // Two rows below the top of the view. A drop has to move the bar and this row by the same
    // amount, which keeps the distance at 2.
    Text.Bottom().JumpedTo(before + 2);
    // A drop changes the line number and position of the text on top, but not the text itself nor
    // the column where its top row starts. Those two are noted to recognise the view afterwards.
    const int top = TopLeftPosition();
    const int topLine = Text.LineOfPosition(top);
    const QString topText = Text.LineText(topLine);
    const int topColumn = top - Text.PositionOf(topLine, 0);
    ASSERT_GT(topColumn, 0);

    AppendLongLines(Text, 1000, 100);
    Text.Flush();
    const auto dropped = static_cast<int>(Text.DroppedLineCount());
    ASSERT_GT(dropped, 0);
    const int nowTop = TopLeftPosition();
    const int nowLine = Text.LineOfPosition(nowTop);
    EXPECT_EQ(Text.LineText(nowLine), topText);
    EXPECT_EQ(nowLine, topLine - dropped);
    EXPECT_EQ(nowTop - Text.PositionOf(nowLine, 0), topColumn);
    // Each dropped line took several rows with it, and the remembered bottom moves with them.
    EXPECT_LT(bar->value(), before - dropped);
    EXPECT_EQ(Text.Bottom().Row(), bar->value() + 2);
}

TEST(TextInDroppedSelection, TheSelectionMovesWithDroppedLinesOrGoesWithThem) {
    struct Case {
        const char* Name;
        int Line;
        int Width; // 0: a reading caret without a selection
        bool Kept;
    };
    const Case cases[] = {{"in a line that stays", 900, 6, true},
                          {"in a line that goes", 2, 6, false},
                          {"a caret in a line that stays", 900, 0, true},
                          {"a caret in a line that goes", 2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextIn text;
        AppendLongLines(text, 0, 1000);
        const int start = text.PositionOf(c.Line, 0);
        text.SetSelection(start, start + c.Width);
        const QString selected = text.SelectedText();
        ASSERT_EQ(selected, QString::fromStdString(LongLine(c.Line - 1).substr(0, c.Width)));
        AppendLongLines(text, 1000, 100);
        text.Flush();
        const auto dropped = static_cast<int>(text.DroppedLineCount());
        ASSERT_GT(dropped, 2);
        ASSERT_LT(dropped, 900);
        if (c.Kept) {
            EXPECT_EQ(text.SelectedText(), selected);
            EXPECT_EQ(text.SelectionStart(), text.PositionOf(c.Line - dropped, 0));
            EXPECT_EQ(text.CursorPosition(), text.PositionOf(c.Line - dropped, c.Width));
        } else {
            EXPECT_FALSE(text.HasSelection());
            EXPECT_EQ(text.SelectedText(), "");
            EXPECT_EQ(text.CursorPosition(), 0);
        }
    }
}

// Less than 48 off in each channel counts as the same colour, so strokes with slightly blended
// edges are still found.
bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 48 && std::abs(a.green() - b.green()) < 48 &&
           std::abs(a.blue() - b.blue()) < 48;
}

using TextInPainting = TextInShown;

// The two colours of each case share no channel with a third one, so every pixel, edges of
// letters included, must have nothing in that channel.
TEST_F(TextInPainting, TextIsPaintedInTheLinesColourOnTheBackground) {
    struct Case {
        const char* Name;
        TColor Background, Line;
        QColor BackgroundColour, LineColour;
        // Getter of the channel that neither colour uses; the loop calls it on each pixel through
        // this pointer.
        int (QColor::*Third)() const;
    };
    const Case cases[] = {
        {"green on red", 0x0000FF, 0x00FF00, QColor(255, 0, 0), QColor(0, 255, 0), &QColor::blue},
        {"red on blue", 0xFF0000, 0x0000FF, QColor(0, 0, 255), QColor(255, 0, 0), &QColor::green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Text.ClearAll();
        Text.SetBackground(c.Background);
        Append("MMMM HHHH", c.Line, 16, fsBold);
        Text.Flush();
        const QImage image = Text.viewport()->grab().toImage();
        ASSERT_FALSE(image.isNull());
        const QRect first = Text.CharacterRect(Text.PositionOf(1, 0));
        // Column 9 is the break after the nine characters, so its left edge closes the box around
        // the words.
        const QRect end = Text.CharacterRect(Text.PositionOf(1, 9));
        const QRect words(first.topLeft(), QPoint(end.left(), first.bottom()));
        int inLineColour = 0;
        int inBackground = 0;
        int otherwise = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                inBackground += pixel == c.BackgroundColour ? 1 : 0;
                inLineColour += words.contains(x, y) && pixel == c.LineColour ? 1 : 0;
                otherwise += (pixel.*c.Third)() != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(inLineColour, words.width()) << "strokes in the line's colour";
        EXPECT_GT(inBackground, image.width() * image.height() / 2) << "background";
        EXPECT_EQ(otherwise, 0) << "pixels of neither colour";
    }
}

TEST_F(TextInPainting, ALineScrolledOutOfViewIsNotPainted) {
    Text.SetBackground(0xFFFFFF);
    const QColor green(0, 0xC0, 0);
    Append("MMMM MMMM", 0x00C000, 16, fsBold);
    for (int i = 0; i < 40; ++i) {
        Append("HHHH HHHH", 0x0000C0, 16, fsBold);
    }
    Text.Flush();
    QScrollBar* bar = Text.verticalScrollBar();
    const auto greenPixels = [&] {
        const QImage image = Text.viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += Near(image.pixelColor(x, y), green) ? 1 : 0;
            }
        }
        return count;
    };
    bar->setValue(0);
    EXPECT_FALSE(Text.CharacterRect(Text.PositionOf(1, 0)).isEmpty());
    EXPECT_GT(greenPixels(), 20);
    bar->setValue(bar->maximum());
    // The empty box and the missing pixels are checked together: what the window says is out of
    // view must not be painted either.
    EXPECT_TRUE(Text.CharacterRect(Text.PositionOf(1, 0)).isEmpty());
    EXPECT_EQ(greenPixels(), 0);
    // Shows that the view still holds text, since an empty one would have no green pixels either.
    EXPECT_FALSE(Text.CharacterRect(Text.CharacterCount() - 1).isEmpty());
}

} // namespace
} // namespace ivok
