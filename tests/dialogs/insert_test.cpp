// SPDX-License-Identifier: GPL-2.0-or-later
#include "insert.h"
#include "modal.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// Checks the small dialog that asks where a new button goes, answering it through its own controls
// and comparing the result code: mrOk for before, mrYes for after, mrCancel otherwise. Prepare
// sets the number shown and what is offered, and is called again when the same form is reused for
// another question.
class InsertTest : public testing::Test {
protected:
    TFormOptionsInsert Form;
};

TEST_F(InsertTest, CaptionAndControls) {
    EXPECT_EQ(Form.windowTitle(), QStringLiteral(" IVOK : New button"));
    EXPECT_EQ(Form.Label1->text(), QStringLiteral("Insert a button before or after button "));
    EXPECT_EQ(Form.Number->text(), QStringLiteral("1"));
    // The ampersand marks the shortcut letter and is removed so that just the word is compared.
    EXPECT_EQ(Form.Button1->text().remove(QLatin1Char('&')), QStringLiteral("Before"));
    EXPECT_EQ(Form.Button2->text().remove(QLatin1Char('&')), QStringLiteral("After"));
    EXPECT_EQ(Form.Button3->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
    EXPECT_TRUE(Form.Button1->isDefault());
}

TEST_F(InsertTest, ResultsOfTheThreeButtonsAndTheFrame) {
    Form.Prepare(2);
    EXPECT_EQ(ExecAnswered(Form, [this] { Form.Button1->click(); }), mrOk);
    EXPECT_EQ(ExecAnswered(Form, [this] { Form.Button2->click(); }), mrYes);
    EXPECT_EQ(ExecAnswered(Form, [this] { Form.Button3->click(); }), mrCancel);
    // Closing by the window frame counts as Cancel.
    EXPECT_EQ(ExecAnswered(Form, [this] { Form.close(); }), mrCancel);
    // Return presses the default button, which gives the same result as Before.
    EXPECT_EQ(ExecAnswered(Form, [this] { QTest::keyClick(&Form, Qt::Key_Return); }), mrOk);
}

TEST_F(InsertTest, PrepareShowsTheNumberAndMakesBeforeTheDefault) {
    // The form outlives a single question, so Prepare has to take back a default left from the
    // last one.
    Form.Button2->setDefault(true); // as a focused button would have left it
    Form.Prepare(7);
    EXPECT_EQ(Form.Number->text(), QStringLiteral("7"));
    EXPECT_TRUE(Form.Button1->isEnabled());
    EXPECT_TRUE(Form.Button1->isDefault());
    EXPECT_FALSE(Form.Button2->isDefault());
    EXPECT_FALSE(Form.Button3->isDefault());
}

TEST_F(InsertTest, WithNoButtonOnlyAfterAndCancelAreOffered) {
    Form.Prepare(0);
    EXPECT_EQ(Form.Number->text(), QStringLiteral("0"));
    // There is nothing to insert before when the number is 0.
    EXPECT_FALSE(Form.Button1->isEnabled());
    const int result = ExecAnswered(Form, [this] {
        QTest::keyClick(&Form, Qt::Key_Return); // the disabled default does nothing
        EXPECT_TRUE(Form.isVisible());
        Form.Button2->click();
    });
    EXPECT_EQ(result, mrYes);

    Form.Prepare(1); // enabled again once there is a button
    EXPECT_TRUE(Form.Button1->isEnabled());
}

} // namespace
} // namespace ivok
