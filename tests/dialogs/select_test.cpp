// SPDX-License-Identifier: GPL-2.0-or-later
#include "modal.h"
#include "select.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace ivok {
namespace {

// Runs the session chooser alone, with no settings file behind it. SetUp() gives the dialog a
// pointer to Main, and each show fills the list box from the name list held there, so a test may
// change that list between shows. ExecAnswered() shows the dialog, runs the lambda and returns the
// modal result; ChosenName() then gives the name last confirmed with OK.
class SelectionTest : public testing::Test {
protected:
    void SetUp() override {
        // Unsorted, in mixed case and with one Windows-1252 byte, so that sorting, prefix removal
        // and text conversion all have something to do.
        Main.Configurations =
            std::make_shared<NameList>(NameList{"C_Zeta", "C_Alpha", "C_caf\xe9", "C_beta"});
        Form.SetMainParam(&Main);
    }

    QStringList Shown() const {
        QStringList lines;
        for (int i = 0; i < Form.ListBox->count(); ++i) {
            lines << Form.ListBox->item(i)->text();
        }
        return lines;
    }

    // Declared before Form, which is given its address: members are destroyed in reverse order, so
    // Main outlives the dialog.
    TMainParam Main;
    TFormSelection Form;
};

TEST_F(SelectionTest, CaptionAndControls) {
    EXPECT_EQ(Form.windowTitle(), QStringLiteral(" IVOK :"));
    EXPECT_EQ(Form.Label1->text().remove(QLatin1Char('&')),
              QStringLiteral("Please, choose a session :"));
    EXPECT_EQ(Form.Button1->text().remove(QLatin1Char('&')), QStringLiteral("Ok"));
    EXPECT_EQ(Form.Button2->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
    EXPECT_TRUE(Form.Button1->isDefault());
    EXPECT_FALSE(Form.Button2->isDefault());
    // Fixed frame with the system menu only: a close button, no minimise or maximise.
    EXPECT_TRUE(Form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(Form.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
}

TEST_F(SelectionTest, ShowsTheSessionsSortedWithoutPrefixFirstSelected) {
    const int result = ExecAnswered(Form, [this] {
        // The order ignores case: comparing bytes would put "Zeta" before "beta".
        EXPECT_EQ(Shown(), (QStringList{"Alpha", "beta", "caf\u00e9", "Zeta"}));
        EXPECT_EQ(Form.ListBox->currentRow(), 0);
        EXPECT_EQ(Form.ListBox->item(0)->sizeHint().height(), 13);
        QTest::keyClick(Form.ListBox, Qt::Key_Return); // the default button: Ok
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Form.ChosenName(), "Alpha");
}

TEST_F(SelectionTest, OkChoosesTheSelectedLineInWindows1252) {
    const int result = ExecAnswered(Form, [this] {
        // Row 2 is the accented name. It is shown as U+00E9 but must come back as the single byte
        // E9 that the list holds.
        Form.ListBox->setCurrentRow(2);
        Form.Button1->click();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Form.ChosenName(), "caf\xe9");
}

TEST_F(SelectionTest, DoubleClickChooses) {
    const int result = ExecAnswered(Form, [this] {
        QListWidgetItem* item = Form.ListBox->item(3);
        // The rectangle is in viewport coordinates, and the viewport is the widget that receives
        // the mouse in an item view, so both events are sent there.
        const QPoint at = Form.ListBox->visualItemRect(item).center();
        QTest::mouseClick(Form.ListBox->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Form.ListBox->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Form.ChosenName(), "Zeta");
}

TEST_F(SelectionTest, CancelAndFrameCloseKeepTheLastChoice) {
    ExecAnswered(Form, [this] { Form.Button1->click(); });
    ASSERT_EQ(Form.ChosenName(), "Alpha");

    EXPECT_EQ(ExecAnswered(Form,
                           [this] {
                               // Moves the selection to Zeta before cancelling: a selected line is
                               // not yet a choice, and Alpha must remain.
                               Form.ListBox->setCurrentRow(3);
                               Form.Button2->click();
                           }),
              mrCancel);
    EXPECT_EQ(ExecAnswered(Form, [this] { Form.close(); }), mrCancel);
    EXPECT_EQ(ExecAnswered(Form, [this] { QTest::keyClick(&Form, Qt::Key_Escape); }), mrCancel);
    EXPECT_EQ(Form.ChosenName(), "Alpha");
}

TEST_F(SelectionTest, EveryShowingReadsTheSharedListAgain) {
    ExecAnswered(Form, [this] { Form.Button1->click(); });
    // A later read of the preferences refills the one shared list.
    *Main.Configurations = NameList{"C_new"};
    // Nothing is handed to the dialog again here; it has to find the new content through the
    // pointer from SetUp().
    ExecAnswered(Form, [this] {
        EXPECT_EQ(Shown(), QStringList{"new"});
        Form.Button1->click();
    });
    EXPECT_EQ(Form.ChosenName(), "new");
}

TEST_F(SelectionTest, OneEmptySessionNameIsOneEmptyLineAndCanBeChosen) {
    *Main.Configurations = NameList{"C_"};
    const int result = ExecAnswered(Form, [this] {
        EXPECT_EQ(Shown(), QStringList{QString()});
        Form.Button1->click();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Form.ChosenName(), "");
}

TEST_F(SelectionTest, WithNoSessionOkChoosesNothingAndTheDialogStaysOpen) {
    Main.Configurations->clear();
    const int result = ExecAnswered(Form, [this] {
        // With an empty list no line is selected, so OK has nothing to confirm and must not close
        // the dialog with mrOk.
        Form.Button1->click();
        EXPECT_TRUE(Form.isVisible());
    });
    EXPECT_EQ(result, kLeftOpen);
}

} // namespace
} // namespace ivok
