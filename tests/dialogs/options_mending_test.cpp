// SPDX-License-Identifier: GPL-2.0-or-later
// The options dialog where it used to lose what the user typed or chose: a show after Cancel,
// OK with a session that cannot be saved, pages refilled by another page's list change, the
// autorun session deleted, the minutes box, and the first session of a first start.
#include "general_page.h"
#include "options_fixture.h"
#include "sessions_page.h"
#include "styles_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace ivok::test {
namespace {

// Plays a user's steps across several pages and then compares the controls, the HandOver set and
// the settings file. The pages share the lists of session and style names, so a change made on one
// refills boxes on another, and that refill must not cost what was typed there. Tests about
// closing run their steps inside Exec() and check its result; tests about refilling call
// FormShow() and click without a modal show. Prompt answers are queued with AnswerName() before
// the click that asks for them.
TEST_F(OptionsTest, EachShowFillsThePagesFromTheFileNotFromACancelledShow) {
    Start();
    // Both shows use the same widgets, so these pointers stay valid and the cancelled values would
    // still be in them if the second show did not refill the pages.
    auto* users = Find<QCheckBox>("GenNickSU");
    auto* server = Find<QLineEdit>("ConServer");
    EXPECT_EQ(Exec([&] {
                  users->setChecked(false);
                  server->setText(QStringLiteral("unsaved.example"));
                  Form->ButtonCancel->click();
              }),
              mrCancel);
    EXPECT_EQ(Exec([&] {
                  EXPECT_TRUE(users->isChecked());
                  EXPECT_EQ(server->text(), QStringLiteral("home.example"));
                  Form->GenButtonOk->click();
              }),
              mrOk);
    // The later OK stored the file's values, not the cancelled ones.
    EXPECT_TRUE(HandOver.LoginWin);
    EXPECT_EQ(Session("C_Home").Server, "home.example");
}

// Text is compared whole, including the three blanks at its end.
struct RefusedSaveCase {
    const char* Name;
    const char* Field; // emptied before OK
    const char* Text;
};

class RefusedSaveTest : public OptionsTest,
                        public ::testing::WithParamInterface<RefusedSaveCase> {};

// OK is all or nothing here: a session that cannot be saved must also keep the General page's
// valid change out of HandOver, and the dialog turns to the page and field at fault.
TEST_P(RefusedSaveTest, KeepsTheDialogOpenOnTheFieldAndTakesNothing) {
    Start();
    // A copy of the settings as text, so that a write to any section would show in the comparison
    // at the end.
    const std::string before = Content();
    EXPECT_EQ(Exec([&] {
                  Form->PageControl->setCurrentIndex(TFormOptions::kPageAbout);
                  Find<QCheckBox>("GenNickSU")->setChecked(false);
                  QWidget* field = Find<QWidget>(GetParam().Field);
                  // The cases name two kinds of control. A line edit is cleared; for the combo box
                  // this cast gives null, and the other branch sets index -1, which means no
                  // choice. Another kind of control would need a branch of its own.
                  if (auto* edit = qobject_cast<QLineEdit*>(field)) {
                      edit->clear();
                  } else {
                      qobject_cast<QComboBox*>(field)->setCurrentIndex(-1);
                  }
                  Form->GenButtonOk->click();
                  EXPECT_TRUE(Form->isVisible());
                  EXPECT_EQ(Form->PageControl->currentIndex(), TFormOptions::kPageConnections);
                  EXPECT_EQ(Form->focusWidget(), field);
              }),
              kLeftOpen);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "IVOK Error :");
    EXPECT_EQ(Messages[0].Text, GetParam().Text);
    // The box was unchecked before OK, so true here means that the General page was not taken.
    EXPECT_TRUE(HandOver.LoginWin);
    EXPECT_EQ(Content(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedSaveTest,
    ::testing::Values(RefusedSaveCase{"Server", "ConServer", "Server name is empty !   "},
                      RefusedSaveCase{"Port", "ConPort", "Port Number is empty !   "},
                      RefusedSaveCase{"Style", "ConStyles", "Style type is empty !   "}),
    [](const auto& info) { return std::string(info.param.Name); });

// Adding a style refills the style box on the Connections page. The refill has to add "Bright" and
// still keep the selected row, the chosen style and the login.
TEST_F(OptionsTest, ANewStyleKeepsTheSessionShownAndItsUnsavedFields) {
    Start();
    Form->FormShow();
    TSessionsPage& page = *Form->Connections;
    page.ConList->setCurrentRow(1); // Work
    page.ConLogin->setText(QStringLiteral("typed"));
    AnswerName("Bright");
    Form->Styles1->StyNew->click();
    EXPECT_EQ(page.ConList->currentItem()->text(), QStringLiteral("Work"));
    // The typed login was never stored, so a refill that read the section again would lose it.
    EXPECT_EQ(page.ConLogin->text(), QStringLiteral("typed"));
    EXPECT_EQ(page.ConStyles->currentText(), QStringLiteral("Dark"));
    EXPECT_NE(page.ConStyles->findText(QStringLiteral("Bright")), -1);
}

// The same rule in the other direction: a new session refills the autorun box on the General page,
// and the other controls there must stay as the user left them.
TEST_F(OptionsTest, ANewSessionKeepsWhatIsTypedOnTheGeneralPage) {
    Start();
    Form->FormShow();
    auto* command = Find<QLineEdit>("GenKaCmd");
    command->setText(QStringLiteral("typed, not yet taken"));
    Find<QCheckBox>("GenEsc")->setChecked(false);
    AnswerName("Cafe");
    Form->Connections->ConNew->click();
    EXPECT_EQ(command->text(), QStringLiteral("typed, not yet taken"));
    EXPECT_FALSE(Find<QCheckBox>("GenEsc")->isChecked());
    // The session is offered for autorun as soon as it is named, before its fields are saved.
    EXPECT_NE(Find<QComboBox>("GenAutoSession")->findText(QStringLiteral("Cafe")), -1);
}

TEST_F(OptionsTest, DeletingTheAutorunSessionMovesAutorunToASessionThatExists) {
    Start();
    EXPECT_EQ(Exec([&] {
                  Form->Connections->ConList->setCurrentRow(0); // Home, the autorun session
                  // No answer is queued for the confirmation, and the deletion goes ahead as if it
                  // had been answered with yes.
                  Form->Connections->ConDel->click();
                  auto* autorun = Find<QCheckBox>("GenAutoRun");
                  EXPECT_TRUE(autorun->isChecked());
                  EXPECT_EQ(Find<QComboBox>("GenAutoSession")->currentText(),
                            QStringLiteral("Work"));
                  Form->GenButtonOk->click();
              }),
              mrOk);
    EXPECT_TRUE(HandOver.Autorun);
    // Boxes show the bare name, while the preferences hold the section name with its "C_" prefix.
    EXPECT_EQ(HandOver.DefaultConfiguration, "C_Work");
}

// Default and Listed are the values expected in the file afterwards. Deleting row 0, Home, leaves
// C_Work for both; deleting row 1, Work, leaves C_Home for both.
struct CancelledDeleteCase {
    const char* Name;
    int Row; // the session deleted: 0 Home (the autorun session), 1 Work
    const char* Default;
    const char* Listed;
};

class CancelledDeleteTest : public OptionsTest,
                            public ::testing::WithParamInterface<CancelledDeleteCase> {};

// A deletion reaches the file at once and Cancel does not undo it. The autorun key therefore has
// to change together with the list, or the file would name a section that is gone.
TEST_P(CancelledDeleteTest, TheFileNeverNamesTheDeletedSession) {
    Start();
    EXPECT_EQ(Exec([&] {
                  Form->Connections->ConList->setCurrentRow(GetParam().Row);
                  Form->Connections->ConDel->click();
                  Form->ButtonCancel->click();
              }),
              mrCancel);
    EXPECT_EQ(Key("Main", "Autorun"), "yes");
    EXPECT_EQ(Key("Main", "DefaultConfiguration"), GetParam().Default);
    EXPECT_EQ(Key("Main", "AllConfigurations"), GetParam().Listed);
}

INSTANTIATE_TEST_SUITE_P(Sessions, CancelledDeleteTest,
                         ::testing::Values(CancelledDeleteCase{"Autorun", 0, "C_Work", "C_Work"},
                                           CancelledDeleteCase{"Other", 1, "C_Home", "C_Home"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Follows an unsaved session through a refused save, a write of the list caused by another page, a
// Cancel and a second show.
TEST_F(OptionsTest, ASessionNeverSavedIsNotListedAndALaterOkTakesNoError) {
    Start();
    EXPECT_EQ(Exec([&] {
                  AnswerName("Cafe");
                  Form->Connections->ConNew->click();
                  Form->Connections->ConServer->setText(QStringLiteral("cafe.example"));
                  // With no style chosen the Save below is refused, which leaves Cafe on the page
                  // but without a section in the file.
                  Form->Connections->ConStyles->setCurrentIndex(-1);
                  Form->Connections->ConStore->click();
                  // A style renamed meanwhile writes the list: without the unsaved session.
                  Form->Styles1->StyList->setCurrentRow(0);
                  AnswerName("Darker");
                  Form->Styles1->StyRen->click();
                  EXPECT_EQ(Key("Main", "AllConfigurations"), "C_Home,C_Work");
                  Form->ButtonCancel->click();
              }),
              mrCancel);
    // Cancel also takes the unsaved name out of the list shared with the main window.
    EXPECT_EQ(*Current.Configurations, (NameList{"C_Home", "C_Work"}));
    EXPECT_EQ(Exec([&] {
                  EXPECT_EQ(Form->Connections->ConList->count(), 2);
                  Form->GenButtonOk->click();
              }),
              mrOk);
    // The one message comes from the refused Save in the first show; the OK of the second show
    // must add none.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Style type is empty !   ");
    EXPECT_EQ(*HandOver.Configurations, (NameList{"C_Home", "C_Work"}));
}

TEST_F(OptionsTest, TheMinutesBoxTakesDigitsOnly) {
    Start();
    Form->FormShow();
    auto* minutes = Find<QLineEdit>("GenKATime");
    // Emptied first, or the keys would be added to the stored minutes.
    minutes->clear();
    // Sends real key events, which the box filters one by one: "a" is dropped and 1, 2, 4 and 5
    // remain, giving "1245".
    QTest::keyClicks(minutes, QStringLiteral("12a45"));
    EXPECT_EQ(minutes->text(), QStringLiteral("1245"));
}

// A file as the first start leaves it: the default style only, no session.
constexpr const char* kFirstStartFile = "[S_Default]\nFont=Terminal\n"
                                        "[Main]\nAutorun=yes\nAllConfigurations=\n"
                                        "AllStyles=S_Default\n";

TEST_F(OptionsTest, TheFirstSessionIsAskedAtOnceAndBecomesTheAutorunSession) {
    Start(kFirstStartFile);
    Current.Configurations->clear(); // what the first start does with the nameless item
    // Called before the show, it only arranges for the prompt; the answer queued next is used once
    // the dialog is up.
    Form->OpenOnNewSession();
    AnswerName("Home");
    EXPECT_EQ(Exec([&] {
                  // Pending events must run before the checks: until the prompt is answered the
                  // list is empty, and currentItem() would be null.
                  QCoreApplication::processEvents(); // the prompt, asked once on screen
                  TSessionsPage& page = *Form->Connections;
                  EXPECT_EQ(Form->PageControl->currentIndex(), TFormOptions::kPageConnections);
                  EXPECT_EQ(page.ConList->currentItem()->text(), QStringLiteral("Home"));
                  EXPECT_EQ(page.ConServer->text(), QString());
                  // The server is the field the user still has to fill: the port and the style
                  // already have values, and OK refuses an empty server.
                  EXPECT_EQ(Form->focusWidget(), page.ConServer);
                  EXPECT_EQ(page.ConPort->text(), QStringLiteral("4000"));
                  EXPECT_EQ(page.ConStyles->currentText(), QStringLiteral("Default"));
                  page.ConServer->setText(QStringLiteral("chat.example"));
                  Form->GenButtonOk->click();
              }),
              mrOk);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Caption, "Session name :");
    EXPECT_TRUE(HandOver.Autorun);
    // The start file has Autorun=yes but no DefaultConfiguration, so the name can only come from
    // the session just created.
    EXPECT_EQ(HandOver.DefaultConfiguration, "C_Home");
    EXPECT_EQ(*HandOver.Configurations, NameList{"C_Home"});
    EXPECT_EQ(Session("C_Home").Server, "chat.example");
    EXPECT_EQ(Session("C_Home").Style, "S_Default");
}

// The session selected for editing and the session run at start are separate choices: OK saves the
// fields of Work but leaves C_Home as the default.
TEST_F(OptionsTest, AnOrdinaryOkNeverChangesTheAutorunSession) {
    Start();
    EXPECT_EQ(Exec([&] {
                  Form->Connections->ConList->setCurrentRow(1); // Work shown, Home runs
                  Form->GenButtonOk->click();
              }),
              mrOk);
    EXPECT_EQ(HandOver.DefaultConfiguration, "C_Home");
}

} // namespace
} // namespace ivok::test
