// SPDX-License-Identifier: GPL-2.0-or-later
#include "modal.h"
#include "newbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// Checks the button editor as its two callers use it: caption, name and command are set first, the
// dialog runs modally with an answer acting inside it, and the texts are read back after it
// closes. The edits hold their text whichever way the dialog ends, so the result is what separates
// Ok from Cancel.
class NewButtonTest : public testing::Test {
protected:
    TFormNB Form;
};

TEST_F(NewButtonTest, LabelsButtonsAndNoDefaultButton) {
    // The ampersand is stripped so that moving a keyboard letter does not break this test.
    EXPECT_EQ(Form.LabelName->text().remove(QLatin1Char('&')), QStringLiteral("Button name :"));
    EXPECT_EQ(Form.LabelCmd->text().remove(QLatin1Char('&')), QStringLiteral("Button Command :"));
    EXPECT_EQ(Form.NBButton1->text().remove(QLatin1Char('&')), QStringLiteral("Ok"));
    EXPECT_EQ(Form.NBButton2->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
    EXPECT_FALSE(Form.NBButton1->isDefault());
    EXPECT_FALSE(Form.NBButton2->isDefault());
    EXPECT_EQ(Form.NBName->accessibleName(), QStringLiteral("Button name :"));
    EXPECT_EQ(Form.NBCmd->accessibleName(), QStringLiteral("Button Command :"));
}

TEST_F(NewButtonTest, NewButtonCallerTypesNameAndCommand) {
    Form.SetCaption(" IVOK : New button ");
    Form.SetButtonName("");
    Form.SetButtonCommand("");
    // Long enough to show a length limit: an edit with a maximum below 1000 would cut the text
    // given to setText, and the final comparison would fail.
    const std::string longCommand(1000, 'c');
    const int result = ExecAnswered(Form, [&] {
        EXPECT_EQ(Form.focusWidget(), Form.NBName);
        TypeText(Form.NBName, QStringLiteral("Caf\u00e9"));
        QTest::keyClick(Form.NBName, Qt::Key_Return); // no default button: stays open
        EXPECT_TRUE(Form.isVisible());
        Form.NBCmd->setText(QString::fromStdString(longCommand));
        Form.NBButton1->click();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral(" IVOK : New button "));
    // The accented letter comes back as the single byte \xe9.
    EXPECT_EQ(Form.ButtonName(), "Caf\xe9");
    EXPECT_EQ(Form.ButtonCommand(), longCommand);
}

TEST_F(NewButtonTest, ChangeCallerFillsTheEditsAndCancelKeepsThem) {
    Form.SetCaption(" IVOK : Change the button");
    Form.SetButtonName("Who");
    Form.SetButtonCommand("who all");
    const int result = ExecAnswered(Form, [this] {
        EXPECT_EQ(Form.focusWidget(), Form.NBName);
        Form.NBButton2->click();
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral(" IVOK : Change the button"));
    EXPECT_EQ(Form.ButtonName(), "Who");
    EXPECT_EQ(Form.ButtonCommand(), "who all");
    // The window's own close must count as Cancel too, also on a second showing.
    EXPECT_EQ(ExecAnswered(Form, [this] { Form.close(); }), mrCancel);
}

} // namespace
} // namespace ivok
