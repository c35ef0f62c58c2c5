// The options dialog run from the main window: what OK brings back and writes, the lock panel
// that follows the dialog's check box at once, and the session list shared with the window.
#include "away.h"
#include "general_page.h"
#include "ivok.h"
#include "name.h"
#include "options.h"
#include "options_bridge.h"
#include "select.h"
#include "sessions_page.h"
#include "support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

class OptionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = std::make_unique<TProgramDir>("[Main]\r\nAutorun=no\r\nShowStatus=yes\r\n"
                                            "MoveAllWin=no\r\nKeepAlive=0,idle\r\n"
                                            "AllConfigurations=C_Home\r\nAllStyles=S_Plain\r\n"
                                            "[C_Home]\r\nServer=127.0.0.1\r\nStyle=S_Plain\r\n");
        Form = std::make_unique<TFormIVOK>(Dir->Path());
        Options = std::make_unique<TFormOptions>(Form->Settings(), HandOver, Form->OsVersion().Text,
                                                 Form.get());
        Selection = new TFormSelection(Form.get());
        Name = new TFormName(Form.get());
        Away = std::make_unique<TFormAway>();
        Form->SetDialogs(Selection, Name, Away.get());
        Options->SetNameDialog(Name);
        ConnectOptionsDialog(*Form, *Options);
    }
    void TearDown() override {
        Options.reset();
        Form.reset();
        Away.reset();
    }
    // Runs ShowOptions with `act` done inside the shown dialog.
    void ShowOptions(const std::function<void()>& act) {
        QTimer::singleShot(0, Options.get(), act);
        Form->ShowOptions();
    }
    std::string File() const { return Dir->ReadFile("SETTINGS.OCF"); }

    std::unique_ptr<TProgramDir> Dir;
    std::unique_ptr<TFormIVOK> Form;
    TMainParam HandOver; // the dialog's copy of the preferences it is shown with
    std::unique_ptr<TFormOptions> Options;
    TFormSelection* Selection = nullptr;
    TFormName* Name = nullptr;
    std::unique_ptr<TFormAway> Away;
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
    EXPECT_TRUE(Form->Core().MainParam().MoveAllWin);
    const std::string file = File();
    EXPECT_NE(file.find("MoveAllWin=yes"), std::string::npos);
    EXPECT_NE(file.find("KeepAlive=2,idle"), std::string::npos);
    EXPECT_EQ(FindTimerKA(*Form)->interval(), 120000);
    EXPECT_EQ(Form->Core().SoundOpenCommand(), "open /sounds/bell.wav alias sound");
}

TEST_F(OptionsWindowTest, CancelTakesNothingBackButKeepsTheSessionListChange) {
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
    EXPECT_FALSE(Form->Core().MainParam().MoveAllWin);
    // The panel stays as the box left it.
    EXPECT_EQ(FindStatusBar(*Form)->Panel(kPanelLock), QStringLiteral("Lock"));
    EXPECT_EQ(File(), before);
    EXPECT_EQ(*Form->Core().MainParam().Configurations, (NameList{"C_Home", "C_Cafe"}));
    Form->Settings().WriteMainParam(Form->Core().MainParam());
    EXPECT_NE(File().find("AllConfigurations=C_Home,C_Cafe"), std::string::npos);
}

} // namespace
} // namespace ivok::test
