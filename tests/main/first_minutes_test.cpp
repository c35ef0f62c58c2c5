// SPDX-License-Identifier: GPL-2.0-or-later
// What a new user meets first on the main window, without a server: the status bar at narrow
// widths, a kept selection while the focus is elsewhere, the smallest window, F3 in the away
// window after the main window was minimised, and what assistive software reads.
#include "away.h"
#include "form_layout.h"
#include "ivok.h"
#include "name.h"
#include "select.h"
#include "support.h"
#include "widget_text.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

// Checks the main window as a newcomer finds it, by building it with chosen settings and then
// reading geometry, pixels, window states and accessibility data back. A test first calls Create
// with extra lines for the main settings; Show may follow only then, because it needs the form and
// waits for its connection to the test server. Tests that need no active window leave Show out.
// The users list refill test stands apart from the fixture and drives a bare list box.
class FirstMinutesTest : public TWindowTest {
protected:
    // An automatic session to a server that stays silent: no dialog opens.
    void Create(const std::string& mainExtra) {
        TSettingsText settings;
        settings.MainExtra = mainExtra;
        OpenSession(settings);
    }
    // Returns void because the ASSERT macros leave the function with a plain return. Waiting until
    // the window is active matters to the tests that check focus or send keys afterwards.
    void Show() {
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(Server.WaitForClient());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    // A function with a result cannot use ASSERT, so a missing widget is recorded as a failure and
    // still returned as null. A caller that dereferences the result has to assert on it first.
    template <class T> T* Find(const char* name) const {
        T* found = Form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(FirstMinutesTest, StatusPanelsKeepTheirPlacesAndTheStateTextFits) {
    Create("ShowStatus=yes\r\n");
    Show();
    auto* bar = Find<QStatusBar>("StatusBar");
    ASSERT_NE(bar, nullptr);
    std::vector<QLabel*> panels;
    for (int i = 0; i < 6; ++i) {
        panels.push_back(bar->findChild<QLabel*>(QStringLiteral("Panel%1").arg(i)));
        ASSERT_NE(panels.back(), nullptr) << i;
    }
    // The widths add up to 671, so the panels start at 0, 105, 335, 515, 563 and 621. At 500 the
    // last three lie wholly beyond the bar's right edge, at 650 the last one is cut, and at 760
    // all fit. Places and widths must be the same in each case: nothing is squeezed to fit.
    const int widths[] = {105, 230, 180, 48, 58, 50};
    for (int width : {500, 650, 760}) {
        SCOPED_TRACE(width);
        Form->resize(width, 300);
        QCoreApplication::processEvents(); // a pending relayout of the bar would run here
        ASSERT_EQ(bar->width(), width);
        int left = 0;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(panels[std::size_t(i)]->geometry(), QRect(left, 0, widths[i], bar->height()))
                << "panel " << i;
            left += widths[i];
            // Starting at i + 1 compares each pair of panels once and keeps a panel from being
            // compared with itself.
            for (int j = i + 1; j < 6; ++j) {
                EXPECT_FALSE(panels[std::size_t(i)]->geometry().intersects(
                    panels[std::size_t(j)]->geometry()))
                    << i << " over " << j;
            }
        }
        QLabel* state = panels[0];
        // The first panel is 105 pixels wide; each text is measured in the label's own font
        // against what its margins leave, so a wider font or margin shows up here as cut text.
        for (const char* text : {"State : Connection", "State : Connected", "State : Disconnect"}) {
            state->setText(QString::fromLatin1(text));
            EXPECT_LE(state->fontMetrics().horizontalAdvance(state->text()),
                      state->contentsRect().width())
                << text;
        }
    }
}

// The word's pixels on the text window, with the focus in the input line.
QImage WordPixels(TTextIn* text, const QString& word) {
    const int line = text->LineCount() - 1;
    // PositionOf turns a line and a column into a position in the whole text, which is what
    // CharacterRect and SetSelection take.
    const int at = text->PositionOf(line, int(text->LineText(line).indexOf(word)));
    const QRect first = text->CharacterRect(at);
    // The left edge of the character after the word marks where the word ends, so the word must be
    // followed by something on the same row. In the line the test appends, the word starts at
    // column 10 and the space after it is at column 18.
    const QRect last = text->CharacterRect(at + int(word.size()));
    const QRect area(first.topLeft(), QPoint(last.left(), first.bottom()));
    return text->viewport()->grab(area).toImage();
}

// Strokes are smoothed at their edges, so a pixel counts as near when each channel differs by less
// than 48: against black, a grey of 47 passes and one of 48 does not.
bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 48 && std::abs(a.green() - b.green()) < 48 &&
           std::abs(a.blue() - b.blue()) < 48;
}

TEST_F(FirstMinutesTest, AKeptSelectionStaysReadableInTheLinesColourWithoutTheFocus) {
    Create("");
    Show();
    auto* text = Find<TTextIn>("TextIn");
    auto* input = Find<QPlainTextEdit>("TextSend");
    ASSERT_TRUE(text != nullptr && input != nullptr);
    Form->SetEnabled(TControl::TextIn, true);
    Form->SetEnabled(TControl::InputLine, true);
    struct Case {
        const char* Name;
        int Category;
        TColor Colour; // blue, green, red from the high byte down
    };
    const Case cases[] = {
        {"black Default", tcDefault, 0x000000},
        {"red", tcServer, 0x0000FF},
        {"green", tcOther, 0x009900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Form->AppendLine("<bob> the MMMMMMMM word", c.Category, TFontParam{16, c.Colour, fsBold},
                         false, false);
        // The focus goes to the input line before the selection is made, so the later check also
        // proves that SetSelection does not pull the focus into the text.
        input->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasFocus(); }, 10000));
        // As the text menu leaves it: the word selected, the focus back in the input line.
        const int line = text->LineCount() - 1;
        const int start = text->PositionOf(line, int(text->LineText(line).indexOf("MMMMMMMM")));
        text->SetSelection(start, start + 8);
        ASSERT_TRUE(input->hasFocus());

        const QImage word = WordPixels(text, "MMMMMMMM");
        ASSERT_FALSE(word.isNull());
        const QColor colour = ToQColor(c.Colour);
        const QColor background = ToQColor(0xEEFFEE);
        // The two counts differ on purpose: strokes match within Near's tolerance, the background
        // must match exactly, so a highlight painted behind the word would leave it at nothing.
        // Blended edge pixels may count for neither. For an image of 100 by 20, more than 100
        // stroke pixels and more than 500 background pixels are required.
        int inColour = 0;
        int inBackground = 0;
        for (int y = 0; y < word.height(); ++y) {
            for (int x = 0; x < word.width(); ++x) {
                const QColor pixel = word.pixelColor(x, y);
                inColour += Near(pixel, colour) ? 1 : 0;
                inBackground += pixel == background ? 1 : 0;
            }
        }
        // Strokes in the line's colour on the window's own background: hidden, yet readable.
        EXPECT_GT(inColour, word.width()) << "pixels in the line's colour";
        EXPECT_GT(inBackground, word.width() * word.height() / 4) << "pixels of the background";
    }
}

TEST_F(FirstMinutesTest, TheWindowStopsShrinkingWhereEverythingStaysUsable) {
    Create("ShowStatus=yes\r\nLoginWin=yes\r\n");
    // QWidget::resize keeps to the widget's minimum size, so this tiny request must end at exactly
    // the minimum.
    Form->resize(60, 30);
    EXPECT_EQ(Form->size(), QSize(kMinimumClientWidth, kMinimumClientHeight));

    struct Case {
        const char* Name;
        bool Status;
        bool List;
        int Buttons; // 0: no button bar
    };
    const Case cases[] = {
        {"bare", false, false, 0},
        {"status bar", true, false, 0},
        {"users list", false, true, 0},
        {"everything", true, true, 32},
    };
    // These cases need no window: ComputeLayout is given the minimum size directly, with each
    // choice of bars.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLayoutInput in;
        in.Client = QSize(kMinimumClientWidth, kMinimumClientHeight);
        in.ShowStatus = c.Status;
        in.ShowList = c.List;
        in.ButtonBar = c.Buttons > 0;
        in.ButtonsBuilt = true;
        in.ButtonCount = c.Buttons;
        const TLayout layout = ComputeLayout(in);
        const QRect client(QPoint(0, 0), in.Client);
        // A few lines of text beside the users list; the input line whole, under the text.
        EXPECT_GE(layout.TextIn.height(), 60);
        EXPECT_GE(layout.TextIn.width(), 200);
        EXPECT_TRUE(client.contains(layout.Input));
        // The input line is placed from the text's client area, which leaves out the frame, so its
        // top may lie up to two frame widths above the text's outer bottom edge.
        EXPECT_GE(layout.Input.top(), layout.TextIn.bottom() - 2 * in.TextInFrame);
        if (c.Status) {
            // The whole state panel, under the input line.
            EXPECT_GE(layout.Status.width(), 105);
            EXPECT_GT(layout.Status.top(), layout.Input.bottom());
        }
        for (const QRect& button : layout.Buttons) {
            EXPECT_TRUE(client.contains(button));
            // QRect::bottom is the last row inside the rectangle, so a strict comparison lets two
            // parts touch but not share a row.
            EXPECT_GT(button.top(), layout.Input.bottom());
            EXPECT_GE(button.width(), 8); // room for a letter
            if (c.Status) {
                EXPECT_LT(button.bottom(), layout.Status.top());
            }
        }
    }
}

TEST_F(FirstMinutesTest, F3InTheAwayWindowBringsTheMainWindowBack) {
    Create("AwayWin=yes\r\n");
    Show();
    // The order matters: the second round relies on the first F3 having restored the main window
    // and hidden the away window.
    for (bool minimised : {true, false}) {
        SCOPED_TRACE(minimised ? "main window minimised" : "main window normal");
        Away->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Away.get()));
        if (minimised) {
            Form->showMinimized();
            ASSERT_TRUE(QTest::qWaitFor([&] { return Form->isMinimized(); }, 10000));
        }
        QTest::keyClick(Away.get(), Qt::Key_F3);
        EXPECT_FALSE(Away->isVisible());
        EXPECT_TRUE(Form->isVisible());
        // A minimised window still counts as visible in Qt, so the state flag has to be checked as
        // well.
        EXPECT_FALSE(Form->windowState() & Qt::WindowMinimized);
    }
}

TEST_F(FirstMinutesTest, AssistiveSoftwareReadsNamesNotDigits) {
    Create("LoginWin=yes\r\nShowStatus=yes\r\n");
    struct Control {
        const char* ObjectName;
        QString Name;
    };
    const Control controls[] = {
        {"TextIn", "Messages"},
        {"TextSend", "Message to send"},
        {"Panel0", "State :"},
        {"Panel2", "Session :"},
    };
    for (const Control& c : controls) {
        QAccessibleInterface* control =
            QAccessible::queryAccessibleInterface(Find<QWidget>(c.ObjectName));
        ASSERT_NE(control, nullptr) << c.ObjectName;
        EXPECT_EQ(control->text(QAccessible::Name), c.Name) << c.ObjectName;
    }

    auto* list = Find<TListBoxMC>("ListBoxMC");
    ASSERT_NE(list, nullptr);
    // Each row is a login followed by two digits. A first digit of 1 means away, a second digit of
    // 0 means in another channel: "Anna10" is read as "Anna", "away, in another channel", and
    // "bob01" has no description.
    list->SetRows({"bob01", "Anna10", "ann11", "cid00"});
    list->AddRow("dan01");
    struct Row {
        QString Name;
        QString Description;
    };
    // The order ignores case and compares whole rows: "ann11" comes before "Anna10" because the
    // digit 1 sorts before the letter a. The row added singly has to be described like the others.
    const Row rows[] = {
        {"ann", "away"}, {"Anna", "away, in another channel"},
        {"bob", ""},     {"cid", "in another channel"},
        {"dan", ""},
    };
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(view, nullptr);
    QAccessibleTableInterface* table = view->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), int(std::size(rows)));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        QAccessibleInterface* cell = table->cellAt(i, 0);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->text(QAccessible::Name), rows[i].Name) << i;
        EXPECT_EQ(cell->text(QAccessible::Description), rows[i].Description) << i;
    }
}

// The list is refilled by changing only the rows that differ; it must end with exactly the new
// rows, sorted, each still read by its login.
TEST(UsersListRefill, EveryRefillLeavesExactlyTheNewRowsInOrder) {
    TListBoxMC list;
    struct Step {
        const char* Name;
        QStringList Rows;
        QStringList Shown;
    };
    // All steps run on one list, so each starts from the rows the step before left, and moving a
    // step changes what it tests. Logins that differ in case stay separate rows, and when "Bob11"
    // leaves, "bob11" must be the one that remains. "amy01" before "Zed00" shows that case does
    // not decide the order.
    const Step steps[] = {
        {"first fill", {"bob01", "ann01"}, {"ann01", "bob01"}},
        {"an arrival", {"bob01", "carl00", "ann01"}, {"ann01", "bob01", "carl00"}},
        {"a departure", {"carl00", "bob01"}, {"bob01", "carl00"}},
        {"bob goes away", {"carl00", "bob11"}, {"bob11", "carl00"}},
        {"same login in another case", {"Bob11", "bob11", "carl00"}, {"Bob11", "bob11", "carl00"}},
        {"one of them leaves", {"bob11", "carl00"}, {"bob11", "carl00"}},
        {"all new", {"Zed00", "amy01"}, {"amy01", "Zed00"}},
        {"nobody", {}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        list.SetRows(step.Rows);
        EXPECT_EQ(list.Rows(), step.Shown);
        for (int i = 0; i < list.count(); ++i) {
            // The accessible text is the row without its two digits, "carl00" giving "carl";
            // checking it after each refill catches a row whose text changed while its spoken name
            // did not.
            EXPECT_EQ(list.item(i)->data(Qt::AccessibleTextRole).toString(),
                      step.Shown[i].left(step.Shown[i].size() - 2));
        }
    }
}

} // namespace
} // namespace ivok::test
