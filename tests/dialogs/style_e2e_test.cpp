// SPDX-License-Identifier: GPL-2.0-or-later
// A style made from nothing in the options dialog, given to the running session, and shown by
// the main window after the style reload key, against a scripted chat server on 127.0.0.1.
#include "away.h"
#include "buttons_page.h"
#include "insert.h"
#include "ivok.h"
#include "modal_answers.h"
#include "name.h"
#include "newbutton.h"
#include "options.h"
#include "options_bridge.h"
#include "select.h"
#include "sessions_page.h"
#include "style_look_editor.h"
#include "style_pages_fixture.h"
#include "styles_page.h"
#include "support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

// Drives the whole path of a new style: the options dialog makes it, OK stores it and gives it to
// the session, and the main window shows it only after a reload. StartLoggedIn must come first,
// because the dialog is built on the settings of the open window and the server has to be past its
// login script. Modal dialogs and pickers take their answers from queues, so each answer is queued
// before the click that needs it.
class StyleEndToEndTest : public TWindowTest {
protected:
    void StartLoggedIn() {
        TSettingsText settings;
        settings.BootCmd = "say hi";
        OpenSession(settings);
        Options = std::make_unique<TFormOptions>(Form->Settings(), HandOver, "Test OS", Form.get());
        ConnectOptionsDialog(*Form, *Options);
        Options->SetNameDialog(&Prompt);
        Options->SetButtonDialogs(&InsertForm, &EditorForm);
        Options->Styles1->SetPickers(Pickers);
        Form->show();
        TScriptedLogin login;
        login.WhoTable = WhoTable({});
        login.BootCommand = "say hi";
        ASSERT_TRUE(RunScriptedLogin(Server, login));
        // Drops what the login sent, so that the check for an empty Received at the end of the
        // test covers only the dialog, the reload and the new button.
        Server.Received.clear();
    }

    // What the user does in the options dialog, while it is shown.
    void MakeTheStyleNightAndGiveItToTheSession() {
        TStylesPage& styles = *Options->Styles1;
        TStyleLookEditor& editor = *styles.Editor();
        Options->PageControl->setCurrentIndex(TFormOptions::kPageStyles);
        // The click on StyNew does not return until the name prompt is closed, so the answer has
        // to be waiting beforehand.
        Answerer.Then([](QDialog& dialog) {
            static_cast<TFormName&>(dialog).Name->setText(QStringLiteral("Night"));
            dialog.done(mrOk);
        });
        styles.StyNew->click();
        const auto night = styles.StyList->findItems(QStringLiteral("Night"), Qt::MatchExactly);
        ASSERT_EQ(night.size(), 1);
        styles.StyList->setCurrentItem(night.first());
        styles.StyListClick();

        editor.ChooseCategory(2); // Server messages
        // The fake pickers answer Cancel when their queue is empty, so a colour or font queued
        // after its click would leave the look unchanged.
        Pickers.Colors.push_back(QColor(0x12, 0x34, 0x56));
        editor.StyColor->click();
        Pickers.Fonts.push_back(ChosenFont(QStringLiteral("Mono"), 14, true, false));
        editor.StyFontStyleSize->click();
        styles.StyStore->click();

        TButtonsPage& buttons = *Options->Styles2;
        Options->PageControl->setCurrentIndex(TFormOptions::kPageMoreStyles);
        buttons.MStCheckButton->click();
        // One click on MStNew opens two dialogs in turn, and the answers are used in the order
        // queued: first the question of where to insert, then the form for the button's name and
        // command.
        Answerer.Then([](QDialog& dialog) { dialog.done(mrYes); }); // After
        Answerer.Then([](QDialog& dialog) {
            auto& editorForm = static_cast<TFormNB&>(dialog);
            editorForm.NBName->setText(QStringLiteral("Hi"));
            editorForm.NBCmd->setText(QStringLiteral("say hi all"));
            editorForm.done(mrOk);
        });
        buttons.MStNew->click();

        TSessionsPage& sessions = *Options->Connections;
        Options->PageControl->setCurrentIndex(TFormOptions::kPageConnections);
        // findText gives -1 for a text that is not listed, so this step relies on the new style
        // having reached the sessions page already, before OK is pressed.
        sessions.ConStyles->setCurrentIndex(sessions.ConStyles->findText(QStringLiteral("Night")));
        sessions.ConStore->click();
        Options->GenButtonOk->click();
    }

    TFakePickers Pickers;
    TFormName Prompt;
    TFormOptionsInsert InsertForm;
    TFormNB EditorForm;
    TMainParam HandOver; // the dialog's copy of the preferences it is shown with
    // Declared last, so that even without TearDown it would be destroyed before the pickers and
    // forms it was handed.
    std::unique_ptr<TFormOptions> Options;

    // The dialog was built with Form and its settings, so it has to go before the base class tears
    // down.
    void TearDown() override {
        Options.reset();
        TWindowTest::TearDown();
    }
};

TEST_F(StyleEndToEndTest, AStyleMadeInTheDialogShowsAfterTheStyleReload) {
    StartLoggedIn();
    bool done = false;
    // F1 opens the dialog modally and the key click returns only once it is closed. The timer is
    // therefore set first and fires inside the dialog's own event loop. With Options as its
    // context, it cannot run after the dialog is destroyed.
    QTimer::singleShot(0, Options.get(), [&] {
        MakeTheStyleNightAndGiveItToTheSession();
        done = true;
        // A failed ASSERT in the steps returns early with the dialog still open; closing it here
        // lets the key click return and the test end instead of hanging.
        if (Options->isVisible()) {
            Options->done(mrCancel);
        }
    });
    QTest::keyClick(FindTextSend(*Form), Qt::Key_F1);
    ASSERT_TRUE(done);
    // Together these two checks show that no dialog came up without an answer and that no queued
    // answer was left over.
    EXPECT_EQ(Answerer.Unanswered, 0);
    EXPECT_TRUE(Answerer.AllUsed());
    EXPECT_EQ(Options->result(), mrOk);
    // The new style is already in the file at this point, after S_Test, although the window has
    // not taken it up yet.
    EXPECT_EQ(Dir->ReadFile(QStringLiteral("SETTINGS.OCF")).find("AllStyles=S_Test,S_Night") !=
                  std::string::npos,
              true);

    // Until the reload the session keeps its old looks.
    const std::string line = "<Qel> Someone comes in !";
    ASSERT_TRUE(SendUntilShown(Server, *Form, line + "\r\n", line));
    EXPECT_EQ(LastLineShown().Colour, QColor(0, 0, 255));

    // F11 reloads the style. A fresh line is sent afterwards, and the looks are read from that
    // one.
    QTest::keyClick(FindTextSend(*Form), Qt::Key_F11);
    const std::string next = "<Qel> Someone else comes in !";
    ASSERT_TRUE(SendUntilShown(Server, *Form, next + "\r\n", next));
    const TShownLook shown = LastLineShown();
    EXPECT_EQ(shown.Colour, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(shown.PointSize, 14);
    EXPECT_TRUE(shown.Bold);
    EXPECT_FALSE(shown.Italic);
    // The chosen face was "Mono", but the check is against the family the text window reports, so
    // it does not depend on how the system resolves that name.
    EXPECT_EQ(shown.Family, FindTextIn(*Form)->FontFamily());
    ASSERT_EQ(FindSpeedButtons(*Form).size(), 1u);
    EXPECT_EQ(FindSpeedButtons(*Form)[0]->text(), QStringLiteral("Hi"));
    // The new button has appeared, but neither making it nor reloading the style may send its
    // command to the server.
    EXPECT_EQ(Server.Received, "");
}

} // namespace
} // namespace ivok::test
