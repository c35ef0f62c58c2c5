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

class StyleEndToEndTest : public ::testing::Test {
protected:
    void StartLoggedIn() {
        TSettingsText settings;
        settings.Port = Server.Port();
        settings.BootCmd = "say hi";
        Dir = std::make_unique<TProgramDir>(settings.Build());
        Form = std::make_unique<TFormIVOK>(Dir->Path());
        Away = std::make_unique<TFormAway>();
        Form->SetDialogs(new TFormSelection(Form.get()), new TFormName(Form.get()), Away.get());
        Options = std::make_unique<TFormOptions>(Form->Settings(), HandOver, "Test OS", Form.get());
        ConnectOptionsDialog(*Form, *Options);
        Options->SetNameDialog(&Prompt);
        Options->SetButtonDialogs(&InsertForm, &EditorForm);
        Options->Styles1->SetPickers(Pickers);
        Answers.Ignored << QStringLiteral("ivok::TFormOptions");
        Form->show();
        ASSERT_TRUE(Server.WaitForClient());
        Server.Send("<Qel> Login: ");
        ASSERT_TRUE(Server.WaitForReceived("ann\r\n"));
        Server.Send("<Qel> Password:\xff\xfb\x01");
        ASSERT_TRUE(Server.WaitForReceived("secret\r\n"));
        Server.Send("\xff\xfc\x01\r\n<Qel> Welcome, ann!\r\n");
        ASSERT_TRUE(Server.WaitForReceived("who all\r\n"));
        Server.Send(" Login    Group   Channel   Idle  On For C              From host\r\n"
                    "-----\r\n<Qel> There are 0 users.\r\n");
        ASSERT_TRUE(Server.WaitForReceived("say hi\r\n"));
        Server.Received.clear();
    }

    // What the user does in the options dialog, while it is shown.
    void MakeTheStyleNightAndGiveItToTheSession() {
        TStylesPage& styles = *Options->Styles1;
        TStyleLookEditor& editor = *styles.Editor();
        Options->PageControl->setCurrentIndex(TFormOptions::kPageStyles);
        Answers.Then([](QDialog& dialog) {
            static_cast<TFormName&>(dialog).Name->setText(QStringLiteral("Night"));
            dialog.done(mrOk);
        });
        styles.StyNew->click();
        const auto night = styles.StyList->findItems(QStringLiteral("Night"), Qt::MatchExactly);
        ASSERT_EQ(night.size(), 1);
        styles.StyList->setCurrentItem(night.first());
        styles.StyListClick();

        editor.ChooseCategory(2); // Server messages
        Pickers.Colors.push_back(QColor(0x12, 0x34, 0x56));
        editor.StyColor->click();
        Pickers.Fonts.push_back(ChosenFont(QStringLiteral("Mono"), 14, true, false));
        editor.StyFontStyleSize->click();
        styles.StyStore->click();

        TButtonsPage& buttons = *Options->Styles2;
        Options->PageControl->setCurrentIndex(TFormOptions::kPageMoreStyles);
        buttons.MStCheckButton->click();
        Answers.Then([](QDialog& dialog) { dialog.done(mrYes); }); // After
        Answers.Then([](QDialog& dialog) {
            auto& editorForm = static_cast<TFormNB&>(dialog);
            editorForm.NBName->setText(QStringLiteral("Hi"));
            editorForm.NBCmd->setText(QStringLiteral("say hi all"));
            editorForm.done(mrOk);
        });
        buttons.MStNew->click();

        TSessionsPage& sessions = *Options->Connections;
        Options->PageControl->setCurrentIndex(TFormOptions::kPageConnections);
        sessions.ConStyles->setCurrentIndex(sessions.ConStyles->findText(QStringLiteral("Night")));
        sessions.ConStore->click();
        Options->GenButtonOk->click();
    }

    TShownLook LastLineShown() const { return LastLineLook(*FindTextIn(*Form)); }

    TScriptedServer Server;
    std::unique_ptr<TProgramDir> Dir;
    TFakePickers Pickers;
    TFormName Prompt;
    TFormOptionsInsert InsertForm;
    TFormNB EditorForm;
    std::unique_ptr<TFormIVOK> Form;
    std::unique_ptr<TFormAway> Away;
    TMainParam HandOver; // the dialog's copy of the preferences it is shown with
    std::unique_ptr<TFormOptions> Options;
    TModalAnswers Answers;

    void TearDown() override {
        Options.reset();
        Form.reset();
        Away.reset();
    }
};

TEST_F(StyleEndToEndTest, AStyleMadeInTheDialogShowsAfterTheStyleReload) {
    StartLoggedIn();
    bool done = false;
    QTimer::singleShot(0, Options.get(), [&] {
        MakeTheStyleNightAndGiveItToTheSession();
        done = true;
        if (Options->isVisible()) {
            Options->done(mrCancel);
        }
    });
    QTest::keyClick(FindTextSend(*Form), Qt::Key_F1);
    ASSERT_TRUE(done);
    EXPECT_EQ(Answers.Unanswered, 0);
    EXPECT_TRUE(Answers.AllUsed());
    EXPECT_EQ(Options->result(), mrOk);
    EXPECT_EQ(Dir->ReadFile(QStringLiteral("SETTINGS.OCF")).find("AllStyles=S_Test,S_Night") !=
                  std::string::npos,
              true);

    // Until the reload the session keeps its old looks.
    const std::string line = "<Qel> Someone comes in !";
    ASSERT_TRUE(SendUntilShown(Server, *Form, line + "\r\n", line));
    EXPECT_EQ(LastLineShown().Colour, QColor(0, 0, 255));

    QTest::keyClick(FindTextSend(*Form), Qt::Key_F11);
    const std::string next = "<Qel> Someone else comes in !";
    ASSERT_TRUE(SendUntilShown(Server, *Form, next + "\r\n", next));
    const TShownLook shown = LastLineShown();
    EXPECT_EQ(shown.Colour, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(shown.PointSize, 14);
    EXPECT_TRUE(shown.Bold);
    EXPECT_FALSE(shown.Italic);
    EXPECT_EQ(shown.Family, FindTextIn(*Form)->FontFamily());
    ASSERT_EQ(FindSpeedButtons(*Form).size(), 1u);
    EXPECT_EQ(FindSpeedButtons(*Form)[0]->text(), QStringLiteral("Hi"));
    EXPECT_EQ(Server.Received, "");
}

} // namespace
} // namespace ivok::test
