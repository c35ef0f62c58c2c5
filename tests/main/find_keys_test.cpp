// SPDX-License-Identifier: GPL-2.0-or-later
// The find bar in the main window: Ctrl+F opens it under the text window (with the selection as
// its words), its keys stay its own (Enter sends nothing), Ctrl+G steps from the input line,
// Escape gives the input line its focus back, and Ctrl+M jumps to the first unread line.
#include "ivok.h"
#include "support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

class FindKeysTest : public TWindowTest {
protected:
    void SetUp() override {
        OpenSession();
        Form->show();
        Form->activateWindow();
        ASSERT_TRUE(Server.WaitForClient());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Form->SetEnabled(TControl::TextIn, true);
        Form->SetEnabled(TControl::InputLine, true);
        Text = FindTextIn(*Form);
        Input = FindTextSend(*Form);
        Bar = Form->findChild<TFindBar*>(QStringLiteral("FindBar"));
        ASSERT_NE(Bar, nullptr);
        for (const char* line : {"<ann> pizza tonight?", "<bob> sure", "<cid> pizza again"}) {
            Form->AppendLine(line, tcDefault, TFontParam{10, 0, fsNone}, false, false);
        }
        Input->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Input->hasFocus(); }, 10000));
    }
    TTextIn* Text = nullptr;
    QPlainTextEdit* Input = nullptr;
    TFindBar* Bar = nullptr;
};

TEST_F(FindKeysTest, CtrlFOpensTheBarUnderTheTextAndItsKeysStayInIt) {
    Input->setPlainText(QStringLiteral("draft"));
    QTest::keyClick(Input, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(Bar->isVisible());
    EXPECT_TRUE(Bar->Field->hasFocus());
    EXPECT_EQ(Bar->Field->accessibleName(), QStringLiteral("Find"));
    EXPECT_EQ(Bar->geometry().top(), Text->geometry().bottom() + 1);
    EXPECT_EQ(Bar->width(), Text->width());
    QTest::keyClicks(Bar->Field, QStringLiteral("pizza"));
    Bar->Finish();
    EXPECT_EQ(Bar->StatusText(), QStringLiteral("2 of 2"));
    QTest::keyClick(Bar->Field, Qt::Key_Return);
    EXPECT_EQ(Bar->StatusText(), QStringLiteral("1 of 2, wrapped to the oldest line"));
    // Enter in the bar is the bar's: the draft is neither sent nor emptied.
    EXPECT_EQ(SentBeforeBarrier(Server, *Form), "");
    EXPECT_EQ(Input->toPlainText(), QStringLiteral("draft"));
    // Ctrl+G from the input line steps while the bar is open.
    Input->setFocus();
    QTest::keyClick(Input, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Bar->StatusText(), QStringLiteral("2 of 2"));
    QTest::keyClick(Input, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Bar->StatusText(), QStringLiteral("1 of 2"));
    Bar->Field->setFocus();
    QTest::keyClick(Bar->Field, Qt::Key_Escape);
    EXPECT_FALSE(Bar->isVisible());
    EXPECT_TRUE(Input->hasFocus());
    EXPECT_TRUE(Form->isVisible()); // Escape closed the bar, nothing else
    EXPECT_EQ(Input->toPlainText(), QStringLiteral("draft"));
}

TEST_F(FindKeysTest, NewLinesLeaveTheKeyboardInTheBar) {
    QTest::keyClick(Input, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(Bar->Field, QStringLiteral("piz"));
    Form->AppendLine("<dee> pizza for four", tcDefault, TFontParam{10, 0, fsNone}, false, false);
    EXPECT_TRUE(Bar->Field->hasFocus());
    Bar->MatchCase->setFocus();
    Form->AppendLine("<eve> and me", tcDefault, TFontParam{10, 0, fsNone}, false, false);
    EXPECT_TRUE(Bar->MatchCase->hasFocus());
    QTest::keyClicks(Bar->Field, QStringLiteral("za"));
    EXPECT_EQ(Bar->Field->text(), QStringLiteral("pizza"));
}

TEST_F(FindKeysTest, CtrlFWithASelectionSearchesForIt) {
    const int line = Text->LineCount() - 2;
    const int start = Text->PositionOf(line, 6);
    Text->SetSelection(start, start + 4);
    QTest::keyClick(Input, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Bar->Field->text(), QStringLiteral("sure"));
    Bar->Finish();
    EXPECT_EQ(Bar->StatusText(), QStringLiteral("1 of 1"));
}

TEST_F(FindKeysTest, CtrlTabReachesTheMatchingLinesWhileTheyStandIn) {
    QTest::keyClick(Input, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(Bar->Field, QStringLiteral("pizza"));
    Bar->Finish();
    Bar->Filter->setChecked(true);
    ASSERT_TRUE(Bar->FilterView->isVisible());
    EXPECT_EQ(Bar->FilterView->geometry(), Text->geometry());
    Input->setFocus();
    QTest::keyClick(Input, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(Bar->FilterView->hasFocus());
    EXPECT_EQ(Bar->FilterView->LineCount(), 3); // an empty first line, then the two matches
}

TEST_F(FindKeysTest, CtrlMJumpsToTheFirstUnreadLine) {
    QTest::keyClick(Input, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(Input->hasFocus());                // no marker yet: nothing moves
    Text->findChild<TTextMarker*>()->WindowLeft(); // as when another window is activated
    Form->AppendLine("<dee> new here", tcDefault, TFontParam{10, 0, fsNone}, false, false);
    QTest::keyClick(Input, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(Text->hasFocus());
    EXPECT_EQ(Text->LineText(Text->LineOfPosition(Text->CursorPosition())),
              QStringLiteral("<dee> new here"));
}

} // namespace
} // namespace ivok::test
