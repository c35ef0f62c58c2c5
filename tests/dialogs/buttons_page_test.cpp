// SPDX-License-Identifier: GPL-2.0-or-later
#include "style_pages_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace ivok::test {
namespace {

// A style "Dark" with the given buttons (name = command = the letter), button bar on.
std::string StyleWithButtons(const std::vector<std::string>& names) {
    // With no names the text ends at "Buttons=yes", which gives a bar that is on and empty. The
    // session C_Home points to S_Dark, so the style the tests act on is also the one in use.
    std::string text =
        "[Main]\r\nDefaultConfiguration=C_Home\r\nAllConfigurations=C_Home\r\n"
        "AllStyles=S_Dark\r\n[C_Home]\r\nStyle=S_Dark\r\n[S_Dark]\r\nButtons=yes\r\n";
    // Keys count from 1 while the vector counts from 0: {"A", "B"} gives "Button1=A,A" and
    // "Button2=B,B".
    for (std::size_t n = 0; n < names.size(); ++n) {
        text += "Button" + std::to_string(n + 1) + "=" + names[n] + "," + names[n] + "\r\n";
    }
    return text;
}

// Fixture for the buttons page. It reads the working style in memory, while Key reads the settings
// file, so a test can tell an edit from a save.
class ButtonsPageTest : public StylePagesTest {
protected:
    // Takes the first Count entries of Button, as entries past Count are not buttons of the style.
    // The at() throws if Count ever exceeds the container.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int n = 0; n < State().WorkingStyle.Count; ++n) {
            names.push_back(State().WorkingStyle.Button.at(static_cast<std::size_t>(n)).Name);
        }
        return names;
    }
    // Goes through the spin box, so the page follows its value as it would for a user. A number
    // outside the spin box's range is clamped by Qt, not refused.
    void ShowNumber(int number) { Buttons->MstUpDown->setValue(number); }
    // The insert choice answered with `choice` (mrOk Before, mrYes After), then the editor.
    void AnswerNew(int choice, const QString& name) {
        // Answers are used in the order queued, so the choice must come before the editor, and
        // both before the click on MStNew. The dialog is ended by its result code, so this does
        // not depend on which of its buttons is enabled.
        Answers.Then([choice](QDialog& dialog) { dialog.done(choice); });
        Answers.Then([name](QDialog& dialog) {
            // The cast is unchecked: it holds because the editor is the second dialog to open.
            auto& editor = static_cast<TFormNB&>(dialog);
            editor.NBName->setText(name);
            // The lower-case command keeps the two fields apart: "N" is saved as "N,n", so swapped
            // fields would show.
            editor.NBCmd->setText(name.toLower());
            editor.done(mrOk);
        });
    }
};

enum class TAction { NewBefore, NewAfter, Delete };

// One edit and the page expected after it. Shown is the button number chosen before the edit, with
// 0 meaning that the page stays as it opened. ShownAfter is 0 when no button is left, and
// NameShown is then "-None-".
struct EditCase {
    const char* What;
    std::vector<std::string> Before;
    int Shown;
    TAction Action;
    std::vector<std::string> After;
    int ShownAfter;
    const char* NameShown;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's text in a failure
// instead of its bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.What;
}

class ButtonEditTest : public ButtonsPageTest, public testing::WithParamInterface<EditCase> {};

TEST_P(ButtonEditTest, ButtonsAndNumberShownAfterTheEdit) {
    const EditCase& c = GetParam();
    Open(StyleWithButtons(c.Before));
    // An empty bar has no number to choose, so the case with 0 skips this.
    if (c.Shown > 0) {
        ShowNumber(c.Shown);
    }
    switch (c.Action) {
    case TAction::NewBefore:
        AnswerNew(mrOk, QStringLiteral("N"));
        Buttons->MStNew->click();
        break;
    case TAction::NewAfter:
        AnswerNew(mrYes, QStringLiteral("N"));
        Buttons->MStNew->click();
        break;
    case TAction::Delete:
        // Delete asks for confirmation first, so the Yes must be waiting before the click.
        Answers.ThenBox(QMessageBox::Yes);
        Buttons->MStDel->click();
        break;
    }
    // Fails if a queued answer was left over, for instance when the editor did not follow the
    // insert choice.
    EXPECT_TRUE(Answers.AllUsed());
    EXPECT_EQ(Names(), c.After);
    EXPECT_EQ(Buttons->MstButton->text(), QString::number(c.ShownAfter));
    EXPECT_EQ(Buttons->MStButtonName->text(), QString::fromLatin1(c.NameShown));
    EXPECT_EQ(Buttons->MStDel->isEnabled(), !c.After.empty());
    // The spin box is checked just when there are buttons; on an empty bar the command label is
    // checked instead.
    if (!c.After.empty()) {
        EXPECT_EQ(Buttons->MstUpDown->value(), c.ShownAfter);
        EXPECT_EQ(Buttons->MstUpDown->maximum(), static_cast<int>(c.After.size()));
    } else {
        EXPECT_EQ(Buttons->MStButtonCmd->text(), QStringLiteral("-None-"));
    }
    // The file is untouched until the page saves.
    EXPECT_EQ(Key("S_Dark", "Button" + std::to_string(c.Before.size() + 1)), "<missing>");
}

// With 2 shown in A, B, C, "before" puts N at 2 and moves B to 3, while "after" puts N at 3;
// either way the new button is the one shown. Deleting 3 of 3 falls back to 2, and deleting 1
// stays on 1, which is now B.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonEditTest,
    testing::Values(
        EditCase{
            "new before", {"A", "B", "C"}, 2, TAction::NewBefore, {"A", "N", "B", "C"}, 2, "N"},
        EditCase{"new after", {"A", "B", "C"}, 2, TAction::NewAfter, {"A", "B", "N", "C"}, 3, "N"},
        EditCase{"new after the last", {"A", "B"}, 2, TAction::NewAfter, {"A", "B", "N"}, 3, "N"},
        EditCase{"new into no buttons", {}, 0, TAction::NewAfter, {"N"}, 1, "N"},
        EditCase{"delete the last", {"A", "B", "C"}, 3, TAction::Delete, {"A", "B"}, 2, "B"},
        EditCase{"delete the first", {"A", "B", "C"}, 1, TAction::Delete, {"B", "C"}, 1, "B"},
        EditCase{"delete the only one", {"A"}, 1, TAction::Delete, {}, 0, "-None-"}));

TEST_F(ButtonsPageTest, AStyleWithoutButtonsOffersOnlyAfter) {
    Open(StyleWithButtons({}));
    EXPECT_EQ(Buttons->MstButton->text(), QStringLiteral("0"));
    EXPECT_EQ(Buttons->MStButtonName->text(), QStringLiteral("-None-"));
    EXPECT_EQ(Buttons->MStButtonCmd->text(), QStringLiteral("-None-"));
    EXPECT_FALSE(Buttons->MStDel->isEnabled());
    // Starts as true so that the check after the click also fails if the insert dialog never
    // opened.
    bool beforeEnabled = true;
    Answers.Then([&](QDialog& dialog) {
        auto& insert = static_cast<TFormOptionsInsert&>(dialog);
        beforeEnabled = insert.Button1->isEnabled();
        EXPECT_EQ(insert.Number->text(), QStringLiteral("0"));
        // Button3 is Cancel: no editor follows, so no second answer is queued.
        insert.Button3->click();
    });
    Buttons->MStNew->click();
    EXPECT_FALSE(beforeEnabled);
    EXPECT_EQ(State().WorkingStyle.Count, 0);
    // Change and Delete do nothing without a button.
    Buttons->MStChangeClick();
    // The slot is called directly because click() does nothing on a disabled button.
    Buttons->MStDelClick();
    // The one dialog seen is the insert choice; neither call above opened another.
    EXPECT_EQ(Answers.Seen.size(), 1u);
}

TEST_F(ButtonsPageTest, TheFirstButtonOfABarTickedOnWhileEmptyCanBeReached) {
    std::string text = StyleWithButtons({});
    // 11 is the length of "Buttons=yes". The bar starts off and empty, so the controls have to
    // come alive from ticking the box and adding buttons.
    text.replace(text.find("Buttons=yes"), 11, "Buttons=no");
    Open(text);
    Buttons->MStCheckButton->setChecked(true);
    AnswerNew(mrYes, QStringLiteral("A"));
    Buttons->MStNew->click();
    AnswerNew(mrYes, QStringLiteral("B"));
    Buttons->MStNew->click();
    EXPECT_TRUE(Buttons->MstUpDown->isEnabled());
    // The second New leaves B shown at number 2, so reaching A needs a spin box whose range was
    // widened and which is enabled.
    ShowNumber(1);
    EXPECT_EQ(Buttons->MStButtonName->text(), QStringLiteral("A"));
}

TEST_F(ButtonsPageTest, ThePageSaysLeavingItSavesTheButtons) {
    Open(StyleWithButtons({"A"}));
    EXPECT_EQ(Buttons->MStSavedNote->text(),
              QStringLiteral("Buttons are saved when you leave this page."));
    EXPECT_TRUE(Buttons->isAncestorOf(Buttons->MStSavedNote));
}

TEST_F(ButtonsPageTest, ThirtyTwoButtonsRefuseANewOne) {
    std::vector<std::string> full;
    // 32 is the most a style takes; the names b1 to b32 differ, so a lost or moved button would
    // show in the final comparison.
    for (int n = 1; n <= 32; ++n) {
        full.push_back("b" + std::to_string(n));
    }
    Open(StyleWithButtons(full));
    // One message box is all that is queued: the refusal comes before the insert choice.
    Answers.ThenBox(QMessageBox::Ok);
    Buttons->MStNew->click();
    // Stops the test here if nothing was shown, since the next lines index the first entry.
    ASSERT_EQ(Answers.Seen.size(), 1u);
    EXPECT_EQ(Answers.Seen[0].Text, QStringLiteral("Too Many buttons !"));
    EXPECT_EQ(Answers.Seen[0].Icon, QMessageBox::NoIcon);
    EXPECT_EQ(Names(), full);
}

TEST_F(ButtonsPageTest, ChangeTakesTheTextsAsTyped) {
    Open(StyleWithButtons({"A", "B"}));
    ShowNumber(2);
    Answers.Then([](QDialog& dialog) {
        auto& editor = static_cast<TFormNB&>(dialog);
        EXPECT_EQ(editor.windowTitle(), QStringLiteral(" IVOK : Change the button"));
        EXPECT_EQ(editor.NBName->text(), QStringLiteral("B"));
        // Outer spaces in the name and a comma in the command are the hard cases: neither is
        // trimmed, quoted or cut in the saved value.
        editor.NBName->setText(QStringLiteral(" Ping "));
        editor.NBCmd->setText(QStringLiteral("ping $LOGIN, now"));
        editor.NBButton1->click();
    });
    Buttons->MStChange->click();
    // Change alone edits the working style; the file has the new text after this click.
    Buttons->MStStore->click();
    EXPECT_EQ(Key("S_Dark", "Button2"), " Ping ,ping $LOGIN, now");
    EXPECT_EQ(Buttons->MStButtonName->text(), QStringLiteral(" Ping "));
}

TEST_F(ButtonsPageTest, FiveButtonsCutToTwoLeaveOnlyButton1AndButton2) {
    Open(StyleWithButtons({"A", "B", "C", "D", "E"}));
    // Deleting at 3 brings D and then E into place 3, so three deletions take C, D and E and leave
    // A and B.
    ShowNumber(3);
    for (int n = 0; n < 3; ++n) {
        Answers.ThenBox(QMessageBox::Yes);
        Buttons->MStDel->click();
    }
    Buttons->MStStore->click();
    EXPECT_EQ(Key("S_Dark", "Button1"), "A,A");
    EXPECT_EQ(Key("S_Dark", "Button2"), "B,B");
    // The old keys must leave the file, not merely go unused.
    for (const char* gone : {"Button3", "Button4", "Button5"}) {
        EXPECT_EQ(Key("S_Dark", gone), "<missing>") << gone;
    }
}

TEST_F(ButtonsPageTest, DeleteAnsweredNoKeepsTheButtons) {
    Open(StyleWithButtons({"A", "B"}));
    Answers.ThenBox(QMessageBox::No);
    Buttons->MStDel->click();
    ASSERT_EQ(Answers.Seen.size(), 1u);
    EXPECT_EQ(Answers.Seen[0].Text, QStringLiteral("Are you sure to delete   \nthis button ?"));
    EXPECT_EQ(Answers.Seen[0].DefaultButton, QStringLiteral("No"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ButtonsPageTest, UntickingDisablesTheControlsAndSavesNoWithTheButtons) {
    Open(StyleWithButtons({"A"}));
    EXPECT_TRUE(Buttons->MStCheckButton->isChecked());
    Buttons->MStCheckButton->click();
    // The casts give the list a single element type, which the range-for needs to deduce it.
    for (QWidget* control :
         {static_cast<QWidget*>(Buttons->MStNew), static_cast<QWidget*>(Buttons->MstButton),
          static_cast<QWidget*>(Buttons->MstUpDown), static_cast<QWidget*>(Buttons->MStDel)}) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    // Turning the bar off does not drop its buttons: "Buttons" becomes no and Button1 is still
    // written.
    Buttons->MStStore->click();
    EXPECT_EQ(Key("S_Dark", "Buttons"), "no");
    EXPECT_EQ(Key("S_Dark", "Button1"), "A,A");
}

TEST_F(ButtonsPageTest, LeavingThePageSavesTheButtons) {
    Open(StyleWithButtons({"A"}));
    // The page must be current first, since it is the change away from it that saves.
    Form->PageControl->setCurrentWidget(Buttons);
    AnswerNew(mrYes, QStringLiteral("N"));
    Buttons->MStNew->click();
    EXPECT_EQ(Key("S_Dark", "Button2"), "<missing>");
    Form->PageControl->setCurrentIndex(0);
    EXPECT_EQ(Key("S_Dark", "Button2"), "N,n");
    // The looks are not written by the buttons' save.
    EXPECT_EQ(Key("S_Dark", "Font"), "<missing>");
}

} // namespace
} // namespace ivok::test
