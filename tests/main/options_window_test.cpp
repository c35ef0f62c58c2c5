// SPDX-License-Identifier: GPL-2.0-or-later
// The options dialog run from the main window: what OK brings back and writes, the lock panel
// that follows the dialog's check box at once, the session list shared with the window, and the
// program's dialog made only when first asked for.
#include "away.h"
#include "general_page.h"
#include "insert.h"
#include "ivok.h"
#include "name.h"
#include "newbutton.h"
#include "options.h"
#include "options_bridge.h"
#include "select.h"
#include "sessions_page.h"
#include "support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

// One session in one style, the window's preferences plain.
constexpr const char* kOneSession = "[Main]\r\nAutorun=no\r\nShowStatus=yes\r\n"
                                    "MoveAllWin=no\r\nKeepAlive=0,idle\r\n"
                                    "AllConfigurations=C_Home\r\nAllStyles=S_Plain\r\n"
                                    "[C_Home]\r\nServer=127.0.0.1\r\nStyle=S_Plain\r\n";

class OptionsWindowTest : public TWindowTest {
protected:
    void SetUp() override {
        Open(kOneSession);
        Options = std::make_unique<TFormOptions>(Form->Settings(), HandOver, Form->OsVersion().Text,
                                                 Form.get());
        Options->SetNameDialog(Name);
        ConnectOptionsDialog(*Form, *Options);
    }
    void TearDown() override {
        Options.reset();
        TWindowTest::TearDown();
    }
    // Runs ShowOptions with `act` done inside the shown dialog.
    void ShowOptions(const std::function<void()>& act) {
        QTimer::singleShot(0, Options.get(), act);
        Form->ShowOptions();
    }
    std::string File() const { return Dir->ReadFile("SETTINGS.OCF"); }

    TMainParam HandOver; // the dialog's copy of the preferences it is shown with
    std::unique_ptr<TFormOptions> Options;
};

TEST_F(OptionsWindowTest, TheLockPanelChangesAtOnceAndOkWritesMain) {
    ASSERT_EQ(FindStatusBar(*Form)->Panel(kPanelLock), QStringLiteral("Unlock"));
    ShowOptions([this] {
        Options->General->GenMoveWin->setChecked(true);
        EXPECT_EQ(FindStatusBar(*Form)->Panel(kPanelLock), QStringLiteral("Lock"));
        Options->General->GenKA->setChecked(true);
        Options->General->GenKATime->setText(QStringLiteral("2"));
        Options->General->GenWav->setText(QStringLiteral("/sounds/bell.wav"));
        Options->GenButtonOk->click();
    });
    EXPECT_TRUE(Form->Core()->MainParam().MoveAllWin);
    const std::string file = File();
    EXPECT_NE(file.find("MoveAllWin=yes"), std::string::npos);
    EXPECT_NE(file.find("KeepAlive=2,idle"), std::string::npos);
    EXPECT_EQ(FindTimerKA(*Form)->interval(), 120000);
    EXPECT_EQ(Form->Core()->SoundOpenCommand(), "open /sounds/bell.wav alias sound");
}

TEST_F(OptionsWindowTest, CancelTakesNothingBackAndDropsASessionNeverSaved) {
    const std::string before = File();
    Options->Hooks.RunModal = [this](QDialog&) {
        Name->SetText("Cafe");
        return int(mrOk);
    };
    ShowOptions([this] {
        Options->General->GenMoveWin->setChecked(true);
        Options->Connections->ConNew->click();
        Options->ButtonCancel->click();
    });
    EXPECT_FALSE(Form->Core()->MainParam().MoveAllWin);
    // The panel stays as the box left it.
    EXPECT_EQ(FindStatusBar(*Form)->Panel(kPanelLock), QStringLiteral("Lock"));
    EXPECT_EQ(File(), before);
    // A session is listed only once its section is written.
    EXPECT_EQ(*Form->Core()->MainParam().Configurations, NameList{"C_Home"});
    Form->Settings().WriteMainParam(Form->Core()->MainParam());
    EXPECT_EQ(File().find("C_Cafe"), std::string::npos);
}

// The program's own dialog: not made at start-up, made by the first request and then kept, and
// joined to the window as the one made at start-up was.
class OptionsOnDemandTest : public TWindowTest {
protected:
    void SetUp() override {
        Open(kOneSession);
        Insert = new TFormOptionsInsert(Form.get());
        Editor = new TFormNB(Form.get());
        OnDemand = std::make_unique<TOptionsOnDemand>(*Form, *Name, *Insert, *Editor);
    }
    void TearDown() override {
        OnDemand.reset();
        TWindowTest::TearDown();
    }
    // Runs ShowOptions with `act` done inside the dialog shown; a dialog the act leaves open is
    // cancelled, so nothing waits.
    TFormOptions* ShowOptions(const std::function<void(TFormOptions&)>& act) {
        TFormOptions* shown = nullptr;
        QTimer::singleShot(0, Form.get(), [&shown, act] {
            QWidget* modal = QApplication::activeModalWidget();
            shown = qobject_cast<TFormOptions*>(modal);
            if (shown != nullptr) {
                // A message box would wait for a person: none is expected here.
                shown->Hooks.ShowMessage = [](const TMessage& message) {
                    ADD_FAILURE() << "message: " << message.Text;
                    return false;
                };
                act(*shown);
            } else {
                ADD_FAILURE() << "the options dialog is not the modal window";
            }
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) {
                dialog->reject();
            }
        });
        Form->ShowOptions();
        return shown;
    }

    TFormOptionsInsert* Insert = nullptr;
    TFormNB* Editor = nullptr;
    std::unique_ptr<TOptionsOnDemand> OnDemand;
};

TEST_F(OptionsOnDemandTest, MadeByTheFirstRequestThenKept) {
    EXPECT_FALSE(OnDemand->IsMade());
    EXPECT_EQ(Form->findChild<TFormOptions*>(), nullptr);

    TFormOptions* first = ShowOptions([this](TFormOptions& options) {
        // Joined to the window: the lock panel follows the box at once.
        options.General->GenMoveWin->setChecked(true);
        EXPECT_EQ(FindStatusBar(*Form)->Panel(kPanelLock), QStringLiteral("Lock"));
        options.GenButtonOk->click();
    });
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(OnDemand->IsMade());
    EXPECT_EQ(&OnDemand->Dialog(), first);
    EXPECT_TRUE(Form->Core()->MainParam().MoveAllWin);
    EXPECT_NE(Dir->ReadFile("SETTINGS.OCF").find("MoveAllWin=yes"), std::string::npos);

    // Shown again with what OK took back, from the same dialog.
    TFormOptions* second = ShowOptions([](TFormOptions& options) {
        EXPECT_TRUE(options.General->GenMoveWin->isChecked());
        options.ButtonCancel->click();
    });
    EXPECT_EQ(second, first);
    EXPECT_EQ(Form->findChildren<TFormOptions*>().size(), 1);
}

TEST_F(OptionsOnDemandTest, UsesTheProgramsPromptForANewSession) {
    TFormOptions* shown = ShowOptions([this](TFormOptions& options) {
        options.Hooks.RunModal = [this](QDialog& dialog) {
            EXPECT_EQ(&dialog, Name);
            Name->SetText("Cafe");
            return int(mrOk);
        };
        options.Connections->ConNew->click();
        EXPECT_EQ(options.Connections->ConList->currentItem()->text(), QStringLiteral("Cafe"));
        EXPECT_EQ(*Form->Core()->MainParam().Configurations, (NameList{"C_Home", "C_Cafe"}));
        options.ButtonCancel->click();
    });
    ASSERT_NE(shown, nullptr);
    // Never saved: not listed once the dialog is gone.
    EXPECT_EQ(*Form->Core()->MainParam().Configurations, NameList{"C_Home"});
}

} // namespace
} // namespace ivok::test
