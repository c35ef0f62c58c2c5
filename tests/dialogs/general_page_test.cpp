// SPDX-License-Identifier: GPL-2.0-or-later
// The General page: each control once from the page to the value written in "Main", the
// enabling rules, the lock panel, the autorun without a session and the wav chooser.
#include "general_page.h"
#include "options_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ivok::test {
namespace {

// The tests open the options dialog on a settings text, work its controls and look at the outcome
// in stages: the working preferences while it is open, HandOver once it has closed, and the file
// after WriteMainParam. Exec runs the dialog around a lambda, while FormShow just fills it. Beeps,
// sound commands and the lock panel are recorded by the fixture, so their timing and order can be
// compared. This text gives every preference in the rows below a value different from the one its
// row writes, so an unchanged key cannot pass.
constexpr const char* kGeneralFile = "[Main]\n"
                                     "DefaultConfiguration=C_Home\n"
                                     "Autorun=yes\n"
                                     "AskforLog=no\n"
                                     "AutoLog=no\n"
                                     "UseESC=yes\n"
                                     "LoginWin=yes\n"
                                     "MoveAllWin=no\n"
                                     "AwayWin=no\n"
                                     "ShowStatus=no\n"
                                     "KeepAlive=5,say hi\n"
                                     "WavFile=/sounds/ding.wav\n"
                                     "CompletionMode=1\n"
                                     "BeepMode=1\n"
                                     "UDMode=1\n"
                                     "AllConfigurations=C_Home,C_Work\n"
                                     "AllStyles=S_Plain\n"
                                     "[C_Home]\nStyle=S_Plain\n";

// One control's journey to the file. Control also becomes the test's name, so it must be unique
// and hold just letters, digits or underscores. Written is the whole value of Key, including parts
// that the control does not edit.
struct GeneralRow {
    const char* Control;
    std::function<void(TGeneralPage&)> Change;
    const char* Key;
    const char* Written;
};

// Failures print the control's name rather than the bytes of the row, which holds a function.
void PrintTo(const GeneralRow& row, std::ostream* os) {
    *os << row.Control;
}

class GeneralRowTest : public OptionsTest, public ::testing::WithParamInterface<GeneralRow> {};

TEST_P(GeneralRowTest, ChangedOnThePageAndWrittenAfterOk) {
    Start(kGeneralFile);
    // The change is made while the dialog runs, after it has been filled; made earlier, it could
    // be overwritten by the filling.
    EXPECT_EQ(Exec([this] {
                  GetParam().Change(*Form->General);
                  Form->GenButtonOk->click();
              }),
              mrOk);
    // Ok passes the preferences to HandOver, and this separate step puts them in the file that Key
    // reads.
    Store.WriteMainParam(HandOver);
    EXPECT_EQ(Key("Main", GetParam().Key), GetParam().Written);
}

// KeepAlive holds a time and a command in one value, so three rows check that changing one half
// keeps the other: "5,say hi" becomes "-2,say hi", "0,say hi" or "5,ping". A negative time is
// stored as typed. The radio button and UDMode rows go from mode 1 to mode 2.
INSTANTIATE_TEST_SUITE_P(
    General, GeneralRowTest,
    ::testing::Values(
        GeneralRow{"GenAutoRun", [](TGeneralPage& p) { p.GenAutoRun->setChecked(false); },
                   "Autorun", "no"},
        GeneralRow{"GenAutoSession",
                   [](TGeneralPage& p) { p.GenAutoSession->setCurrentText("Work"); },
                   "DefaultConfiguration", "C_Work"},
        GeneralRow{"GenKATime", [](TGeneralPage& p) { p.GenKATime->setText("-2"); }, "KeepAlive",
                   "-2,say hi"},
        GeneralRow{"GenKA", [](TGeneralPage& p) { p.GenKA->setChecked(false); }, "KeepAlive",
                   "0,say hi"},
        GeneralRow{"GenKaCmd", [](TGeneralPage& p) { p.GenKaCmd->setText("ping"); }, "KeepAlive",
                   "5,ping"},
        GeneralRow{"GenNickSU", [](TGeneralPage& p) { p.GenNickSU->setChecked(false); }, "LoginWin",
                   "no"},
        GeneralRow{"GenEsc", [](TGeneralPage& p) { p.GenEsc->setChecked(false); }, "UseESC", "no"},
        GeneralRow{"GenSB", [](TGeneralPage& p) { p.GenSB->setChecked(true); }, "ShowStatus",
                   "yes"},
        GeneralRow{"GenAutoLog", [](TGeneralPage& p) { p.GenAutoLog->setChecked(true); }, "AutoLog",
                   "yes"},
        GeneralRow{"GenAskLog", [](TGeneralPage& p) { p.GenAskLog->setChecked(true); }, "AskforLog",
                   "yes"},
        GeneralRow{"GenUDMode", [](TGeneralPage& p) { p.GenUDMode->setChecked(true); }, "UDMode",
                   "2"},
        GeneralRow{"GenMoveWin", [](TGeneralPage& p) { p.GenMoveWin->setChecked(true); },
                   "MoveAllWin", "yes"},
        GeneralRow{"GenAW", [](TGeneralPage& p) { p.GenAW->setChecked(true); }, "AwayWin", "yes"},
        GeneralRow{"GenCompTell", [](TGeneralPage& p) { p.GenCompTellFreeQel->setChecked(true); },
                   "CompletionMode", "2"},
        GeneralRow{"GenBeepWav", [](TGeneralPage& p) { p.GenBeepWav->setChecked(true); },
                   "BeepMode", "2"},
        GeneralRow{"GenWav", [](TGeneralPage& p) { p.GenWav->setText("/other/bell.wav"); },
                   "WavFile", "/other/bell.wav"}),
    [](const auto& info) { return std::string(info.param.Control); });

TEST_F(OptionsTest, FillingShowsThePreferences) {
    Start(kGeneralFile);
    Form->FormShow();
    TGeneralPage& page = *Form->General;
    EXPECT_TRUE(page.GenAutoRun->isChecked());
    EXPECT_TRUE(page.GenAutoSession->isEnabled());
    // Sessions are listed without their "C_" prefix: C_Home shows as Home, and the row for
    // GenAutoSession turns Work back into C_Work.
    EXPECT_EQ(page.GenAutoSession->currentText(), QStringLiteral("Home"));
    EXPECT_EQ(page.GenAutoSession->count(), 2);
    EXPECT_TRUE(page.GenKA->isChecked());
    EXPECT_EQ(page.GenKATime->text(), QStringLiteral("5"));
    EXPECT_EQ(page.GenKaCmd->text(), QStringLiteral("say hi"));
    // CompletionMode=1 and BeepMode=1 select the first choice of their groups, the counterparts of
    // the mode 2 buttons in the rows above.
    EXPECT_TRUE(page.GenCompTellGNet->isChecked());
    EXPECT_TRUE(page.GenBeepPC->isChecked());
    EXPECT_EQ(page.GenWav->text(), QStringLiteral("/sounds/ding.wav"));
    EXPECT_EQ(page.GenKATime->maxLength(), 5);
}

TEST_F(OptionsTest, KeepAliveOffShowsZeroAndAnEmptyDisabledCommand) {
    // A time of 0 means keep-alive is off, yet the value still carries a command that must
    // survive.
    Start("[Main]\nKeepAlive=0,idle\nAllConfigurations=C_a\n");
    Form->FormShow();
    TGeneralPage& page = *Form->General;
    EXPECT_FALSE(page.GenKA->isChecked());
    EXPECT_EQ(page.GenKATime->text(), QStringLiteral("0"));
    // The field is blank although the working command is "idle"; blanking it must not count as an
    // edit, or the command would be lost.
    EXPECT_TRUE(page.GenKaCmd->text().isEmpty());
    EXPECT_FALSE(page.GenKaCmd->isEnabled());
    EXPECT_FALSE(page.GenKATime->isEnabled());
    // Checking the box brings back the working command.
    page.GenKA->setChecked(true);
    EXPECT_TRUE(page.GenKaCmd->isEnabled());
    EXPECT_EQ(page.GenKaCmd->text(), QStringLiteral("idle"));
}

TEST_F(OptionsTest, AutoLogDisablesAskForLogWithoutChangingIt) {
    Start("[Main]\nAskforLog=yes\nAllConfigurations=C_a\n");
    Form->FormShow();
    TGeneralPage& page = *Form->General;
    // AutoLog overrides the question but does not answer it: AskforLog stays true on the page and
    // in the working preferences, so unticking AutoLog later has the old choice to return to.
    page.GenAutoLog->setChecked(true);
    EXPECT_FALSE(page.GenAskLog->isEnabled());
    EXPECT_TRUE(page.GenAskLog->isChecked());
    EXPECT_TRUE(Form->State().Working.AskforLog);
    EXPECT_TRUE(Form->State().Working.AutoLog);
}

TEST_F(OptionsTest, TheLockPanelFollowsTheBoxBeforeOk) {
    Start(kGeneralFile);
    EXPECT_EQ(Exec([this] {
                  Form->General->GenMoveWin->setChecked(true);
                  // Checked inside the lambda because the panel has to follow the box at once,
                  // before the dialog is closed.
                  EXPECT_EQ(LockPanel, "Lock");
                  Form->General->GenMoveWin->setChecked(false);
                  EXPECT_EQ(LockPanel, "Unlock");
                  Form->General->GenMoveWin->setChecked(true);
                  Form->ButtonCancel->click();
              }),
              mrCancel);
    // Cancel leaves the panel as the box left it; nothing was taken back.
    EXPECT_EQ(LockPanel, "Lock");
    // The panel changed at once, but the preference itself travels with Ok, so a cancelled dialog
    // hands over the old value.
    EXPECT_FALSE(HandOver.MoveAllWin);
}

TEST_F(OptionsTest, AutorunWithNoSessionChosenGoesOffInsteadOfStoringANamelessSession) {
    // The default session is no longer in the list: nothing is selected.
    Start("[Main]\nAutorun=yes\nDefaultConfiguration=C_Gone\nAllConfigurations=C_a,C_b\n"
          "AllStyles=S_Plain\n[C_a]\nStyle=S_Plain\n");
    // C_Gone matches neither C_a nor C_b, so the list has index -1 and an empty text. Taking that
    // text as a session would store a name with nothing after its prefix.
    EXPECT_EQ(Exec([this] {
                  EXPECT_EQ(Form->General->GenAutoSession->currentIndex(), -1);
                  Form->GenButtonOk->click();
              }),
              mrOk);
    EXPECT_FALSE(HandOver.Autorun);
    // The old name is kept as it was; just Autorun is turned off.
    EXPECT_EQ(HandOver.DefaultConfiguration, "C_Gone");
    EXPECT_FALSE(Form->General->GenAutoRun->isChecked());
}

TEST_F(OptionsTest, OkReopensTheSoundWithTheShownFile) {
    Start(kGeneralFile);
    Exec([this] {
        Form->General->GenWav->setText("/other/bell.wav");
        Form->GenButtonOk->click();
    });
    // Both the close and the open use the alias "sound", so the old file has to be closed before
    // the new one can take that alias.
    EXPECT_EQ(SoundOpen, "open /other/bell.wav alias sound");
    EXPECT_EQ(Sounds, std::vector<std::string>{"close sound"});
}

// One pick of a beep mode and the sound it should make. Beeps counts speaker beeps, which also
// serve as the fallback when a wav cannot be opened; Played says whether the wav commands are
// expected.
struct BeepPickCase {
    const char* Name;
    bool Wav;       // "Beep with a Wav :" picked, else the PC speaker
    bool FileThere; // the wav shown can be read
    int Beeps;
    bool Played;
};

class BeepPickTest : public OptionsTest, public ::testing::WithParamInterface<BeepPickCase> {};

TEST_P(BeepPickTest, APickedBeepModeRingsAtOnceTheWayItChose) {
    Start(kGeneralFile);
    // The path is shown in either case, but the file exists only when FileThere is set, which
    // makes the failing wav.
    if (GetParam().FileThere) {
        Tmp.Write("ding.wav", "RIFF");
    }
    const std::string wav = Tmp.File("ding.wav");
    EXPECT_EQ(Exec([&] {
                  // The path goes in before the button is clicked, because the click rings
                  // straight away with the file shown.
                  Form->General->GenWav->setText(QString::fromStdString(wav));
                  (GetParam().Wav ? Form->General->GenBeepWav : Form->General->GenBeepPC)->click();
                  Form->ButtonCancel->click();
              }),
              mrCancel);
    EXPECT_EQ(Beeps, GetParam().Beeps);
    // The full sequence for a played wav: release the alias, open the file, play it from the
    // start, and release it again when the dialog ends.
    const std::vector<std::string> played = {"close sound", "open " + wav + " alias sound",
                                             "play sound from 0 notify",
                                             // closed with the dialog
                                             "close sound"};
    // When the wav cannot be read no sound command is recorded at all, not even the close; the
    // single beep replaces them.
    EXPECT_EQ(Sounds, GetParam().Played ? played : std::vector<std::string>{});
}

// The speaker case has a readable wav too, which shows that the mode and not the file decides. The
// last case picks the wav and gets one beep.
INSTANTIATE_TEST_SUITE_P(Modes, BeepPickTest,
                         ::testing::Values(BeepPickCase{"Speaker", false, true, 1, false},
                                           BeepPickCase{"Wav", true, true, 0, true},
                                           BeepPickCase{"WavThatCannotBePlayed", true, false, 1,
                                                        false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Both slash and backslash separate, and the separator stays with the folder, so folder plus name
// gives the path back: "/sounds/" and "ding.wav". A bare name has an empty folder.
TEST(SplitWavPathTest, FolderWithItsSeparatorAndFileName) {
    EXPECT_EQ(SplitWavPath("/sounds/ding.wav").Directory, "/sounds/");
    EXPECT_EQ(SplitWavPath("/sounds/ding.wav").FileName, "ding.wav");
    EXPECT_EQ(SplitWavPath("C:\\Win\\ding.wav").Directory, "C:\\Win\\");
    EXPECT_EQ(SplitWavPath("ding.wav").Directory, "");
    EXPECT_EQ(SplitWavPath("ding.wav").FileName, "ding.wav");
    EXPECT_EQ(SplitWavPath("").FileName, "");
}

TEST_F(OptionsTest, TheWavChooserStartsAtTheStoredFileAndTakesTheChosenOne) {
    // Both files are created because the chooser takes existing files and is asked for its
    // selection below.
    Tmp.Write("ding.wav", "RIFF");
    Tmp.Write("BELL.WAV", "RIFF");
    std::string file = kGeneralFile;
    // 16 is the length of "/sounds/ding.wav", so the stored path is replaced whole.
    file.replace(file.find("/sounds/ding.wav"), 16, Tmp.File("ding.wav"));
    Start(file);
    Form->FormShow();
    const std::string chosen = Tmp.File("BELL.WAV");
    Answers.push_back([&](QDialog& dialog) {
        // A reference cast throws if some other dialog turns up, instead of reading it as a file
        // chooser.
        auto& chooser = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Choose a Wav File :"));
        EXPECT_EQ(chooser.nameFilters(), QStringList{QStringLiteral("Wav file (*.wav)")});
        EXPECT_EQ(chooser.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(chooser.directory().absolutePath(), QString::fromStdString(Tmp.Path()));
        EXPECT_EQ(chooser.selectedFiles().value(0), QString::fromStdString(Tmp.File("ding.wav")));
        chooser.selectFile(QString::fromStdString(chosen));
        // The returned number is the dialog's result, so the selection above must be made before
        // it.
        return int(QDialog::Accepted);
    });
    Form->General->GenChooseWav->click();
    EXPECT_EQ(Form->General->GenWav->text(), QString::fromStdString(chosen));
    // The chosen file is in the working preferences and the sound is reopened without waiting for
    // Ok.
    EXPECT_EQ(Form->State().Working.WavFile, chosen);
    EXPECT_EQ(SoundOpen, "open " + chosen + " alias sound");
    EXPECT_EQ(Sounds, std::vector<std::string>{"close sound"});

    // Cancelled: nothing changes.
    Answers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    // The chooser's answer is used up by one click, so the second click needs its own.
    Form->General->GenChooseWav->click();
    EXPECT_EQ(Form->General->GenWav->text(), QString::fromStdString(chosen));
    // Still the one close from the first choice: a cancelled chooser does not touch the open
    // sound.
    EXPECT_EQ(Sounds.size(), 1u);
}

} // namespace
} // namespace ivok::test
