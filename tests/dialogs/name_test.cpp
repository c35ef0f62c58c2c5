// SPDX-License-Identifier: GPL-2.0-or-later
#include "modal.h"
#include "name.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace ivok {
namespace {

// Drives one name prompt the way its callers do: settings go in through setters or the Prepare and
// Ask methods, a queued answer types or clicks while the dialog runs modally, and the result, text
// and hints are checked afterwards. The dialog object lives on between showings, so what one
// caller set is still there for the next, and several tests depend on that order of calls. Placing
// over a caller is checked both as plain arithmetic in a table and on a real widget.
class NameTest : public testing::Test {
protected:
    // A new fixture is built for each test, so settings carry over between showings inside one
    // test but not from one test to the next.
    TFormName Form;
};

TEST_F(NameTest, CaptionAndControlsBeforeAnyCaller) {
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Name :"));
    EXPECT_EQ(Form.Name->maxLength(), 40);
    EXPECT_EQ(Form.ButtonOk->text().remove(QLatin1Char('&')), QStringLiteral("Ok"));
    EXPECT_EQ(Form.ButtonCancel->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
    EXPECT_TRUE(Form.ButtonOk->isDefault());
    EXPECT_FALSE(Form.ButtonCancel->isDefault());
    EXPECT_EQ(Form.ButtonOk->toolTip(), QStringLiteral("Validate password"));
    EXPECT_EQ(Form.PasswordChar(), 0);
    // No title-bar buttons at all.
    EXPECT_FALSE(Form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(Form.windowFlags().testFlag(Qt::WindowSystemMenuHint));
}

TEST_F(NameTest, EnterIsOkEscapeAndTheFrameAreCancel) {
    Form.SetText("room");
    // Return in the edit reaches the default button, Ok. If a key leaves the dialog open,
    // ExecAnswered returns -1, so the comparison fails instead of the test hanging.
    EXPECT_EQ(ExecAnswered(Form, [this] { QTest::keyClick(Form.Name, Qt::Key_Return); }), mrOk);
    EXPECT_EQ(Form.Text(), "room");
    EXPECT_EQ(ExecAnswered(Form, [this] { QTest::keyClick(Form.Name, Qt::Key_Escape); }), mrCancel);
    EXPECT_EQ(ExecAnswered(Form, [this] { Form.close(); }), mrCancel);
    EXPECT_EQ(ExecAnswered(Form, [this] { Form.ButtonCancel->click(); }), mrCancel);
    EXPECT_EQ(ExecAnswered(Form, [this] { Form.ButtonOk->click(); }), mrOk);
}

TEST_F(NameTest, RefusesTheFortyFirstCharacterInEveryMode) {
    // 45 key presses against a limit of 40, so five must be dropped, in plain and in hashed mode
    // alike.
    const QString typed(45, QLatin1Char('x'));
    for (const char passwordChar : {'\0', '#'}) {
        Form.SetPasswordChar(passwordChar);
        // Both rounds use the same dialog; without this the second would start with the edit
        // already full.
        Form.SetText("");
        const int result = ExecAnswered(Form, [&] {
            QTest::keyClicks(Form.Name, typed);
            Form.ButtonOk->click();
        });
        EXPECT_EQ(result, mrOk);
        // The mode is printed as a number because a zero char would put a raw NUL into the
        // message.
        EXPECT_EQ(Form.Text(), std::string(40, 'x')) << "password char " << int(passwordChar);
    }
}

TEST_F(NameTest, PasswordModeShowsHashesAndReturnsTheTypedText) {
    Form.SetCaption("Your QEL Password :");
    Form.SetText("");
    Form.SetPasswordChar('#');
    const int result = ExecAnswered(Form, [this] {
        TypeText(Form.Name, QStringLiteral("s3cr\u00e9t"));
        // Six characters were typed, so six hashes are shown; the accented letter counts once.
        EXPECT_EQ(Form.Name->displayText(), QStringLiteral("######"));
        QTest::keyClick(Form.Name, Qt::Key_Return);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Your QEL Password :"));
    // Text() returns one byte for the accented letter, \xe9, not the two bytes UTF-8 would need.
    EXPECT_EQ(Form.Text(), "s3cr\xe9t");

    Form.SetPasswordChar(0);
    // Leaving password mode changes only how the text is displayed, so the typed password becomes
    // readable unless the text is cleared first.
    EXPECT_EQ(Form.Name->displayText(), QStringLiteral("s3cr\u00e9t"));
}

TEST_F(NameTest, WhatACallerDoesNotSetKeepsTheLastValue) {
    Form.SetCaption("Session name :");
    Form.SetText("");
    Form.SetOkHint("Validate session");
    Form.SetCancelHint("Cancel operation");
    ExecAnswered(Form, [this] {
        QTest::keyClicks(Form.Name, QStringLiteral("home"));
        Form.ButtonOk->click();
    });
    // The next showing changes nothing: caption, text and hints are as the first caller left.
    ExecAnswered(Form, [this] { Form.ButtonCancel->click(); });
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Session name :"));
    // Cancelling the second showing does not undo the text accepted in the first.
    EXPECT_EQ(Form.Text(), "home");
    EXPECT_EQ(Form.ButtonOk->toolTip(), QStringLiteral("Validate session"));
    EXPECT_EQ(Form.ButtonCancel->toolTip(), QStringLiteral("Cancel operation"));
}

TEST_F(NameTest, OkHintsOnceSwitchedOffStayOffForThePasswordPrompt) {
    Form.SetCaption("New name :");
    Form.SetText("old\x80");
    Form.SetOkHintsShown(false);
    // Byte 0x80 reads as the euro sign, as in Windows-1252; in Latin-1 it would be a control
    // character.
    EXPECT_EQ(Form.Name->text(), QStringLiteral("old\u20ac"));
    EXPECT_TRUE(Form.ButtonOk->toolTip().isEmpty());

    // With Ok hints off, setting a new one must not bring the tooltip back, while the Cancel hint
    // does not depend on that switch.
    Form.SetOkHint("Validate");
    Form.SetCancelHint("Cancel");
    EXPECT_FALSE(Form.OkHintsShown());
    EXPECT_TRUE(Form.ButtonOk->toolTip().isEmpty());
    EXPECT_EQ(Form.ButtonCancel->toolTip(), QStringLiteral("Cancel"));
}

struct CentreCase {
    QRect Caller;
    QSize Dialog;
    QPoint Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CentreCase; it replaces a dump of raw bytes in the test output.
void PrintTo(const CentreCase& c, std::ostream* os) {
    *os << "caller width " << c.Caller.width() << " dialog width " << c.Dialog.width();
}

class CentredPositionTest : public testing::TestWithParam<CentreCase> {};

TEST_P(CentredPositionTest, MiddleOfTheCallerWithIntegerDivision) {
    EXPECT_EQ(TFormName::CentredPosition(GetParam().Caller, GetParam().Dialog),
              GetParam().Expected);
}

// Each coordinate is the caller's origin plus half the difference in size. First row: 100 + (666 -
// 200) / 2 = 333 and 50 + 121 / 2 = 110. Last row: 10 + (-101) / 2 = -40 and 10 + (-1) / 2 = 10,
// where rounding down would give -41 and 9.
INSTANTIATE_TEST_SUITE_P(
    Table, CentredPositionTest,
    testing::Values(CentreCase{QRect(100, 50, 666, 221), QSize(200, 100), QPoint(333, 110)},
                    CentreCase{QRect(0, 0, 101, 101), QSize(50, 50), QPoint(25, 25)},
                    // A dialog larger than its caller: the division truncates toward zero.
                    CentreCase{QRect(10, 10, 100, 100), QSize(201, 101), QPoint(-40, 10)}));

TEST_F(NameTest, CentreOverMovesTheDialogOverTheCaller) {
    QWidget caller;
    caller.setGeometry(200, 100, 600, 400);
    Form.CentreOver(&caller);
    const QRect frame = Form.frameGeometry();
    // The expected point comes from the same function the table checks, so this covers the move
    // itself and the use of frame sizes, borders included.
    EXPECT_EQ(frame.topLeft(), TFormName::CentredPosition(caller.frameGeometry(), frame.size()));
}

} // namespace
} // namespace ivok

namespace ivok {
namespace {

TEST_F(NameTest, CallersSettingsFromNewSessionThroughRenameToPassword) {
    QWidget over;
    over.setGeometry(100, 100, 666, 221);

    // Leftovers from an earlier caller, which PrepareNewName has to clear: the text and the
    // hashes.
    Form.SetText("left over");
    Form.SetPasswordChar('#');
    Form.PrepareNewName("Session name :", "Validate session", &over);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Session name :"));
    EXPECT_EQ(Form.Text(), "");
    EXPECT_EQ(Form.PasswordChar(), 0);
    EXPECT_EQ(Form.ButtonOk->toolTip(), QStringLiteral("Validate session"));
    EXPECT_EQ(Form.ButtonCancel->toolTip(), QStringLiteral("Cancel operation"));
    EXPECT_EQ(Form.frameGeometry().topLeft(),
              TFormName::CentredPosition(over.frameGeometry(), Form.frameGeometry().size()));

    Form.PrepareRename("home", &over);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("New name :"));
    EXPECT_EQ(Form.Text(), "home");
    EXPECT_TRUE(Form.ButtonOk->toolTip().isEmpty());
    EXPECT_EQ(Form.ButtonCancel->toolTip(), QStringLiteral("Cancel operation"));

    std::optional<std::string> typed;
    // AskPassword runs the modal loop itself and blocks, so the answer must be queued before the
    // call. The visibility check inside ends the dialog if the click did not, which keeps the test
    // from waiting forever.
    QTimer::singleShot(0, &Form, [this] {
        EXPECT_EQ(Form.windowTitle(), QStringLiteral("Your QEL Password :"));
        EXPECT_TRUE(Form.Name->text().isEmpty());
        EXPECT_TRUE(Form.ButtonOk->toolTip().isEmpty()); // the rename switched it off for good
        EXPECT_EQ(Form.ButtonCancel->toolTip(), QStringLiteral("Cancel"));
        QTest::keyClicks(Form.Name, QStringLiteral("pw"));
        EXPECT_EQ(Form.Name->displayText(), QStringLiteral("##"));
        Form.ButtonOk->click();
        if (Form.isVisible()) {
            Form.done(kLeftOpen);
        }
    });
    typed = Form.AskPassword("Your QEL Password :", &over);
    EXPECT_EQ(typed, std::optional<std::string>("pw"));
    // An accepted password puts the edit back to plain display, unlike a cancelled one.
    EXPECT_EQ(Form.PasswordChar(), 0);
}

TEST_F(NameTest, CancelledPasswordKeepsTheHashes) {
    QTimer::singleShot(0, &Form, [this] {
        Form.ButtonCancel->click();
        if (Form.isVisible()) {
            Form.done(kLeftOpen);
        }
    });
    // Cancel gives nullopt, which callers can tell from an empty password; a null caller widget is
    // accepted here.
    EXPECT_EQ(Form.AskPassword("Your QEL Password :", nullptr), std::nullopt);
    EXPECT_EQ(Form.PasswordChar(), '#');
}

} // namespace
} // namespace ivok
