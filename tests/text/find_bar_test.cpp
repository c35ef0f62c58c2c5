// SPDX-License-Identifier: GPL-2.0-or-later
// The find bar over a text window: the names a screen reader reads, the keys that step through
// the matches with the words they show, the toggles, the selection of the current match, the
// marks on screen, the filter of matching lines (new lines included), and Escape back to the
// end.
#include "find_bar.h"
#include "support.h"
#include "text_in.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// Puts a text window and a find bar into one frame and checks the bar through its controls, its
// status words and the effect on the text. A typical test appends lines, flushes them, opens the
// bar, types a search and then compares the status with the selection, the scroll position or the
// filtered view. The bar works on the very text window the test fills, so lines added, dropped or
// cleared later must show up in its matches. Added lines count from 1 in the positions the tests
// use.
class FindBarTest : public testing::Test {
protected:
    void SetUp() override {
        Frame.resize(500, 200);
        Text = new TTextIn(&Frame);
        Text->SetFontName("No Such Face Here");
        Text->setGeometry(0, 0, 500, 160);
        Bar = new TFindBar(*Text, &Frame);
        Bar->setGeometry(0, 160, 500, 40);
        Frame.show();
        // The visibility, focus and pixel checks of the tests need a frame that is really on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
    }
    // The line is only appended here; tests call Flush() after their first batch, before they open
    // the bar.
    void Add(const char* line) { Text->AppendText(line, test::MakeLook(10, 0, fsNone)); }
    void Type(const QString& text) {
        Bar->Field->setText(text);
        // Finish() follows the new text so that the caller can read the status and the matches on
        // its next line, without a wait.
        Bar->Finish();
    }
    // A key press on the field as the keyboard gives it (QTest has no text for every key).
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        // sendEvent delivers before it returns and does not take the event over, so a local event
        // is enough and the effect can be checked at once.
        QApplication::sendEvent(Bar->Field, &press);
    }
    // Frame is the Qt parent of the two widgets below and deletes them, which is why the fixture
    // has no clean-up for the raw pointers.
    QWidget Frame;
    TTextIn* Text = nullptr;
    TFindBar* Bar = nullptr;
};

TEST_F(FindBarTest, EveryControlIsNamed) {
    Bar->Open();
    EXPECT_EQ(Bar->Field->accessibleName(), QStringLiteral("Find"));
    const std::pair<QWidget*, const char*> named[] = {{Bar->MatchCase, "Match case"},
                                                      {Bar->Regex, "Regular expression"},
                                                      {Bar->Filter, "Only matching lines"},
                                                      {Bar->Previous, "Previous"},
                                                      {Bar->Next, "Next"},
                                                      {Bar->CloseButton, "Close"},
                                                      {Bar->FilterView, "Matching lines"}};
    for (const auto& [widget, name] : named) {
        EXPECT_EQ(widget->accessibleName(), QLatin1String(name)) << name;
    }
}

TEST_F(FindBarTest, NoCaptionIsCutAndTheTogglesTakeASecondRowWhenNarrow) {
    struct Case {
        const char* Name;
        int Width;
        bool OneRow;
    };
    // The third case repeats the first width, so a bar that stayed on two rows after being narrow
    // would fail.
    const Case cases[] = {{"wide", 1600, true}, {"narrow", 420, false}, {"wide again", 1600, true}};
    Bar->Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Frame.resize(c.Width, 300);
        // The height is asked for at each width, as a second row of controls needs more of it.
        Bar->setGeometry(0, 160, c.Width, Bar->HeightFor(c.Width));
        // Lets pending layout work run, so the geometry read below belongs to the new size.
        QApplication::processEvents();
        // The toggles are on a second row when the top of MatchCase lies below the bottom of the
        // field. At width 420 OneRow is false, so the comparison must come out true.
        EXPECT_EQ(Bar->MatchCase->y() > Bar->Field->geometry().bottom(), !c.OneRow);
        for (QWidget* control :
             {static_cast<QWidget*>(Bar->MatchCase), static_cast<QWidget*>(Bar->Regex),
              static_cast<QWidget*>(Bar->Filter), static_cast<QWidget*>(Bar->Previous),
              static_cast<QWidget*>(Bar->Next), static_cast<QWidget*>(Bar->CloseButton)}) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_GE(control->width(), control->sizeHint().width());
            EXPECT_GE(control->height(), control->minimumSizeHint().height());
            // QRect::right() is left + width - 1: in a bar 420 wide, a control that ends flush
            // with the edge gives 419.
            EXPECT_LE(control->geometry().right(), Bar->width());
            EXPECT_LE(control->geometry().bottom(), Bar->height());
        }
    }
}

TEST_F(FindBarTest, KeysStepThroughTheMatchesWithTheirWords) {
    Add("ann: pizza?");
    Add("bob: no");
    Add("cid: PIZZA now");
    Add("dee: pizza pizza");
    Text->Flush();
    Bar->Open();
    Type(QStringLiteral("pizza"));
    // The newest match on screen is the current one.
    EXPECT_EQ(Bar->StatusText(), QStringLiteral("4 of 4"));
    EXPECT_EQ(Bar->Status->accessibleName(), QStringLiteral("4 of 4"));
    EXPECT_EQ(Text->SelectedText(), QStringLiteral("pizza"));
    struct Step {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Status;
        int Line;
    };
    const Step steps[] = {
        {Qt::Key_Return, Qt::NoModifier, "1 of 4, wrapped to the oldest line", 1},
        {Qt::Key_Return, Qt::NoModifier, "2 of 4", 3},
        {Qt::Key_G, Qt::ControlModifier, "3 of 4", 4},
        {Qt::Key_Return, Qt::ShiftModifier, "2 of 4", 3},
        {Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier, "1 of 4", 1},
        {Qt::Key_Enter, Qt::ShiftModifier, "4 of 4, oldest line reached, wrapped to the newest", 4},
    };
    for (const Step& s : steps) {
        Press(s.Key, s.Modifiers);
        EXPECT_EQ(Bar->StatusText(), QLatin1String(s.Status)) << s.Status;
        EXPECT_EQ(Bar->Status->accessibleName(), QLatin1String(s.Status)) << s.Status;
        // The current match is the window's selection: a copy or a screen reader gets it.
        EXPECT_EQ(Text->SelectedText().toLower(), QStringLiteral("pizza")) << s.Status;
        EXPECT_EQ(Text->LineOfPosition(Text->SelectionStart()), s.Line) << s.Status;
    }
    EXPECT_EQ(Bar->Field->text(), QStringLiteral("pizza")); // the keys typed nothing
}

TEST_F(FindBarTest, TogglesAndBadExpressions) {
    Add("ann: Pizza and pizzas");
    Text->Flush();
    Bar->Open();
    struct Case {
        const char* Text;
        bool MatchCase;
        bool Regex;
        const char* Status;
    };
    // The line holds "Pizza" and "pizzas". Ignoring case finds both, while a case-sensitive
    // "Pizza" finds just the first. The pattern with an optional s and a word boundary fits both
    // words. "(pizza" has six characters, so offset 6 is the end of the pattern, where the
    // parenthesis is still open. The last case has the same character with Regex off, where it is
    // plain text and gives no match instead of an error.
    const Case cases[] = {
        {"pizza", false, false, "2 of 2"},
        {"Pizza", true, false, "1 of 1"},
        {"PIZZA", true, false, "No match"},
        {"piz+as?\\b", false, true, "2 of 2"},
        {"pizzas\\b", true, true, "1 of 1"},
        {"(pizza", false, true, "Bad expression: missing closing parenthesis at offset 6"},
        {"pizza (", false, false, "No match"},
    };
    for (const Case& c : cases) {
        // Both toggles are set in each round, before the text, so nothing carries over from the
        // previous case and Type() finishes the search with the final settings.
        Bar->MatchCase->setChecked(c.MatchCase);
        Bar->Regex->setChecked(c.Regex);
        Type(QLatin1String(c.Text));
        EXPECT_EQ(Bar->StatusText(), QLatin1String(c.Status)) << c.Text;
    }
    // A refused expression: the keys step nowhere and say nothing else.
    Bar->Regex->setChecked(true);
    Type(QStringLiteral("(pizza"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Bar->StatusText(),
              QStringLiteral("Bad expression: missing closing parenthesis at offset 6"));
}

TEST_F(FindBarTest, OpeningWithASelectionSearchesForIt) {
    Add("ann: look at the harbour");
    Text->Flush();
    // Columns count from 0: "harbour" begins at column 17 of "ann: look at the harbour" and is 7
    // characters long.
    const int start = Text->PositionOf(1, 17);
    Text->SetSelection(start, start + 7);
    Bar->Open();
    EXPECT_TRUE(Bar->isVisible());
    EXPECT_TRUE(Bar->Field->hasFocus());
    EXPECT_EQ(Bar->Field->text(), QStringLiteral("harbour"));
    Bar->Finish();
    EXPECT_EQ(Bar->StatusText(), QStringLiteral("1 of 1"));
}

TEST_F(FindBarTest, MatchesOnScreenAreMarked) {
    Add("ann: tea or coffee, tea");
    Text->Flush();
    Bar->Open();
    Type(QStringLiteral("coffee"));
    Bar->Field->setFocus(); // the window's own selection colours show only with its focus
    // Flushed again after the search and the focus change, so that the picture taken next shows
    // their result.
    Text->Flush();
    const QImage shot = Text->viewport()->grab().toImage();
    const auto marked = [&](int column) {
        const QRect box = Text->CharacterRect(Text->PositionOf(1, column));
        int count = 0;
        for (int x = box.left(); x <= box.right(); ++x) {
            for (int y = box.top(); y <= box.bottom(); ++y) {
                // The colour must be exactly the active highlight. One such pixel in the
                // character's box is enough, since the glyph itself covers some of the others.
                count += shot.pixelColor(x, y) ==
                                 Text->palette().color(QPalette::Active, QPalette::Highlight)
                             ? 1
                             : 0;
            }
        }
        return count > 0;
    };
    // Column 13 is the "o" of "coffee", which starts at 12; column 21 is the "e" of the last
    // "tea", which starts at 20.
    EXPECT_TRUE(marked(13));  // "coffee", the current match
    EXPECT_FALSE(marked(21)); // "tea"
}

TEST_F(FindBarTest, TheFilterShowsOnlyMatchingLinesInTheirOrder) {
    Add("ann: hello");
    Add("bob: hi ann");
    Add("cid: bye");
    Add("ann: later");
    Text->Flush();
    Bar->Open();
    Type(QStringLiteral("ann"));
    QTest::mouseClick(Bar->Filter, Qt::LeftButton);
    EXPECT_TRUE(Bar->FilterView->isVisible());
    EXPECT_FALSE(Text->isVisible());
    // "cid: bye" is left out and the others keep their order. The list opens with an empty entry
    // ahead of the matching lines.
    EXPECT_EQ(Bar->FilterView->Lines(),
              (std::vector<std::string>{"", "ann: hello", "bob: hi ann", "ann: later"}));
    EXPECT_EQ(Bar->StatusText(), QStringLiteral("3 of 3"));
    // New lines are searched as they come: the filter and the count follow.
    Add("dee: nothing");
    // Of the two new lines just this one matches. The total goes from 3 to 4 while the current
    // match stays the third, hence "3 of 4".
    Add("ann: again");
    Bar->Finish();
    EXPECT_EQ(Bar->FilterView->Lines(), (std::vector<std::string>{"", "ann: hello", "bob: hi ann",
                                                                  "ann: later", "ann: again"}));
    EXPECT_EQ(Bar->StatusText(), QStringLiteral("3 of 4"));
    Type(QStringLiteral("bye"));
    EXPECT_EQ(Bar->FilterView->Lines(), (std::vector<std::string>{"", "cid: bye"}));
    // A cleared window starts the count and the filter over.
    Text->ClearAll();
    Bar->Finish();
    EXPECT_EQ(Bar->StatusText(), QStringLiteral("No match"));
    // After a clear even the leading empty entry is gone.
    EXPECT_EQ(Bar->FilterView->Lines(), (std::vector<std::string>{}));
    // The field still holds "bye", so the new line is found without typing the search again.
    Add("eve: bye all");
    Bar->Finish();
    EXPECT_EQ(Bar->StatusText(), QStringLiteral("1 of 1"));
    EXPECT_EQ(Bar->FilterView->Lines(), (std::vector<std::string>{"", "eve: bye all"}));
    QTest::mouseClick(Bar->Filter, Qt::LeftButton);
    EXPECT_FALSE(Bar->FilterView->isVisible());
    EXPECT_TRUE(Text->isVisible());
}

TEST_F(FindBarTest, EscapeClosesAndGoesBackToTheEndOnlyIfTheReaderWasThere) {
    for (int i = 0; i < 60; ++i) {
        // The only match is the third line of 60, far from both starting positions used below.
        Add(i == 2 ? "old pizza" : "filler line");
    }
    Text->Flush();
    QScrollBar* bar = Text->verticalScrollBar();
    for (const bool atEnd : {true, false}) {
        // The first round starts at the end, the second at 10, which is neither the end nor where
        // the match is. After Escape the window must be at the end in the first round and away
        // from it in the second.
        bar->setValue(atEnd ? bar->maximum() : 10);
        Bar->Open();
        Type(QStringLiteral("pizza"));
        Press(Qt::Key_Return);
        EXPECT_LT(bar->value(), 10) << atEnd; // the match was scrolled into view
        Press(Qt::Key_Escape);
        EXPECT_FALSE(Bar->isVisible()) << atEnd;
        EXPECT_EQ(Text->AtEnd(), atEnd) << atEnd;
    }
}

TEST_F(FindBarTest, ReachingTheOldestLineSaysOlderLinesWentWhenTheyDid) {
    // The 30 lines below come to 480 characters without their line ends (10 of 10 and 20 of 19),
    // well above this value; the ASSERT after the flush makes sure lines were really dropped.
    Text->Capacity = 200;
    // The notice text does not contain "pizza", so it adds no match to the count.
    Text->SetDropNotice([](std::size_t n) { return std::to_string(n) + " lines dropped"; },
                        test::MakeLook(10, 0, fsNone));
    for (int i = 0; i < 30; ++i) {
        Add(i % 3 == 0 ? "ann: pizza" : "bob: something else");
    }
    Text->Flush();
    ASSERT_GT(Text->DroppedSinceClear(), 0u);
    Bar->Open();
    Type(QStringLiteral("pizza"));
    // Read from the search, not written as a number, because it depends on how many lines were
    // kept. With 3 matches the loop below presses twice, going from 3 to 2 to 1, and the next
    // press wraps.
    const std::size_t count = Bar->Search().Matches().size();
    ASSERT_GT(count, 1u);
    // From the newest match back past the oldest one.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        Press(Qt::Key_Return, Qt::ShiftModifier);
    }
    EXPECT_EQ(Bar->StatusText(), QStringLiteral("1 of %1").arg(count));
    Press(Qt::Key_Return, Qt::ShiftModifier);
    // arg() replaces both %1 marks with the same count, as in "3 of 3".
    EXPECT_EQ(Bar->StatusText(),
              QStringLiteral("%1 of %1, oldest line reached, wrapped to the newest, older lines "
                             "are not in the window")
                  .arg(count));
    // More lines push old matches out: the matches follow their lines.
    for (int i = 0; i < 10; ++i) {
        Add("ann: pizza");
    }
    // The key comes straight after the new lines, with no Flush() or Finish() between, so the step
    // itself has to cope with lines that have moved.
    Press(Qt::Key_Return, Qt::ShiftModifier);
    for (const TFoundMatch& match : Bar->Search().Matches()) {
        // A line number left over from before the drop could name a "bob" line or one that is
        // gone; each match must still point at a line with the searched text.
        EXPECT_EQ(Text->LineText(int(match.Line)), QStringLiteral("ann: pizza"));
    }
}

} // namespace
} // namespace ivok
