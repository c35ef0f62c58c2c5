// SPDX-License-Identifier: GPL-2.0-or-later
#include "general_page.h"

#include "accessible_names.h"
#include "shown_names.h"
#include "widget_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace ivok {

namespace {

constexpr int kMinutesMaxLength = 5;

QCheckBox* NewCheckBox(const char* name, const QString& caption, const QString& hint,
                       QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    return box;
}

// A null buddy is allowed, as for the "minutes" label, which follows its field and needs no focus
// target.
QLabel* NewLabel(const char* name, const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

} // namespace

// "sounds/bell.wav" gives "sounds/" and "bell.wav"; "bell.wav" gives an empty folder; a path
// ending in a separator gives an empty file name.
TWavPathParts SplitWavPath(const std::string& path) {
    // Both separators: files chosen on this system use "/", files kept from elsewhere "\".
    const std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) {
        return {"", path};
    }
    return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

// Writes `minutes` only on success, so a caller's value survives a refused text. Empty text, a
// lone "-", spaces and a plus sign are all refused.
bool ParseMinutes(const std::string& text, int& minutes) {
    std::size_t at = text.empty() || text[0] != '-' ? 0 : 1;
    if (at == text.size()) {
        return false;
    }
    long long value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') {
            return false;
        }
        value = value * 10 + (text[at] - '0');
        // Tested after each digit, so the long long cannot overflow however long the text is. The
        // limit applies before the sign, so -2147483647 is the lowest value accepted.
        if (value > 2147483647LL) {
            return false;
        }
    }
    minutes = static_cast<int>(text[0] == '-' ? -value : value);
    return true;
}

TGeneralPage::TGeneralPage(TOptionsState& state, TOptionsHooks& hooks, QWidget* parent)
    : QWidget(parent), State(state), Hooks(hooks) {
    setObjectName(QStringLiteral("General"));
    // The controls must exist before their signals are connected. This order also keeps the
    // default checks set during creation from running handlers that write to State.Working.
    CreateControls();
    ConnectHandlers();
}

void TGeneralPage::CreateControls() {
    // Controls are created in the order the tab key visits them.
    auto* autorun = new QGroupBox(QStringLiteral(" Autorun : "), this);
    GenAutoRun = NewCheckBox("GenAutoRun", QStringLiteral("Enable Autorun with session :"),
                             QString(), autorun);
    GenAutoRun->setChecked(true);
    GenAutoSession = new QComboBox(autorun);
    GenAutoSession->setObjectName(QStringLiteral("GenAutoSession"));
    GenAutoSession->setEditable(false);
    // The check box is the drop-down's label: a reader hears which session autorun runs.
    NameCombo(*GenAutoSession, QStringLiteral("Autorun session"));
    auto* autorunLayout = new QHBoxLayout(autorun);
    autorunLayout->addWidget(GenAutoRun);
    autorunLayout->addWidget(GenAutoSession, 1);

    auto* keepAlive = new QGroupBox(QStringLiteral(" KeepAlive : "), this);
    GenKA = NewCheckBox("GenKA", QStringLiteral("Enable KeepAlive"),
                        QStringLiteral("To send regularly a \"command\" to the server"), keepAlive);
    GenKATime = new QLineEdit(keepAlive);
    GenKATime->setObjectName(QStringLiteral("GenKATime"));
    // The minus sign counts towards the five characters, so the largest value that can be typed is
    // 99999. The validator still lets through an empty text or a lone "-", which is why TakeAtOk
    // parses the text again.
    GenKATime->setMaxLength(kMinutesMaxLength);
    // Minutes are typed as digits only (a stored negative count still shows as it is).
    GenKATime->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), GenKATime));
    GenKATimeLabel = NewLabel("GenKATimeLabel", QStringLiteral("Timer :"), GenKATime, keepAlive);
    GenKAMinutesLabel =
        NewLabel("GenKAMinutesLabel", QStringLiteral("minutes"), nullptr, keepAlive);
    GenKaCmd = new QLineEdit(keepAlive);
    GenKaCmd->setObjectName(QStringLiteral("GenKaCmd"));
    GenKaCmd->setToolTip(QStringLiteral("You can use \\r, \\n, \\t and $LOGIN with command"));
    GenKaCmdLabel = NewLabel("GenKaCmdLabel", QStringLiteral("Command : "), GenKaCmd, keepAlive);
    auto* keepAliveLayout = new QGridLayout(keepAlive);
    keepAliveLayout->addWidget(GenKA, 0, 0, 1, 3);
    keepAliveLayout->addWidget(GenKATimeLabel, 1, 0);
    keepAliveLayout->addWidget(GenKATime, 1, 1);
    keepAliveLayout->addWidget(GenKAMinutesLabel, 1, 2);
    keepAliveLayout->addWidget(GenKaCmdLabel, 2, 0);
    keepAliveLayout->addWidget(GenKaCmd, 2, 1, 1, 2);

    auto* misc = new QGroupBox(QStringLiteral(" Miscellaneous : "), this);
    GenNickSU = NewCheckBox("GenNickSU", QStringLiteral("Show users window at start-up"),
                            QStringLiteral("Users window at connection"), misc);
    GenEsc = NewCheckBox("GenEsc", QStringLiteral("Use ESC key to hide IVOK"),
                         QStringLiteral("Use ESC key to hide IVOK or to clear the text"), misc);
    GenSB = NewCheckBox("GenSB", QStringLiteral("Show status bar"), QString(), misc);
    GenAutoLog = NewCheckBox("GenAutoLog", QStringLiteral("Auto Log file"),
                             QStringLiteral("Automatic Log file at quit or disconnect"), misc);
    GenAskLog = NewCheckBox("GenAskLog", QStringLiteral("Ask for Log"), QString(), misc);
    GenUDMode = NewCheckBox(
        "GenUDMode", QStringLiteral("Alternate Up/Down mode"),
        QStringLiteral("In alternate mode : Up/Down move text, Ctrl-Up/Down manage history"), misc);
    GenMoveWin = NewCheckBox("GenMoveWin", QStringLiteral("Move others windows with IVOK window"),
                             QStringLiteral("Move others windows with IVOK window"), misc);
    GenAW = NewCheckBox("GenAW", QStringLiteral("Enable \"Away messages\" window"),
                        QStringLiteral("Enable \"Away\" message window"), misc);
    auto* miscLayout = new QGridLayout(misc);
    const QList<QCheckBox*> miscBoxes = {GenNickSU, GenEsc,    GenSB,      GenAutoLog,
                                         GenAskLog, GenUDMode, GenMoveWin, GenAW};
    // Fills two columns row by row: index 5, GenUDMode, lands in row 2, column 1. The order of the
    // list is therefore the order on screen.
    for (int i = 0; i < miscBoxes.size(); ++i) {
        miscLayout->addWidget(miscBoxes[i], i / 2, i % 2);
    }

    GenCompTell = new QGroupBox(QStringLiteral(" Completion / Tell : "), this);
    GenCompTell->setObjectName(QStringLiteral("GenCompTell"));
    GenCompTell->setToolTip(QString::fromUtf8(
        "GNet : Tab = tell, \u00b2 = completion, FreeQel : \u00b2 = tell, Tab = completion"));
    // Radio buttons exclude each other among siblings of the same parent, so this pair and the
    // beep pair need their own group boxes to be chosen independently.
    GenCompTellGNet = new QRadioButton(QStringLiteral("GNet mode"), GenCompTell);
    GenCompTellGNet->setObjectName(QStringLiteral("GenCompTellGNet"));
    GenCompTellGNet->setChecked(true);
    GenCompTellFreeQel = new QRadioButton(QStringLiteral("FreeQel mode"), GenCompTell);
    GenCompTellFreeQel->setObjectName(QStringLiteral("GenCompTellFreeQel"));
    auto* compTellLayout = new QVBoxLayout(GenCompTell);
    compTellLayout->addWidget(GenCompTellGNet);
    compTellLayout->addWidget(GenCompTellFreeQel);

    auto* beep = new QGroupBox(QStringLiteral(" Beep : "), this);
    GenBeepPC = new QRadioButton(QStringLiteral("Beep with PC Speaker"), beep);
    GenBeepPC->setObjectName(QStringLiteral("GenBeepPC"));
    GenBeepPC->setToolTip(QStringLiteral("Beep uses PC speaker"));
    GenBeepPC->setChecked(true);
    GenBeepWav = new QRadioButton(QStringLiteral("Beep with a Wav :"), beep);
    GenBeepWav->setObjectName(QStringLiteral("GenBeepWav"));
    GenBeepWav->setToolTip(QStringLiteral("Beep uses a Wav file"));
    GenWav = new QLineEdit(beep);
    GenWav->setObjectName(QStringLiteral("GenWav"));
    GenWav->setToolTip(QStringLiteral("Location of the Wav file"));
    GenWav->setAccessibleName(QStringLiteral("Location of the Wav file"));
    GenChooseWav = new QPushButton(QStringLiteral("..."), beep);
    GenChooseWav->setObjectName(QStringLiteral("GenChooseWav"));
    // Without this, a push button in a dialog can become the default one, and Enter in a nearby
    // field could open the file chooser.
    GenChooseWav->setAutoDefault(false);
    // "..." says nothing when read aloud: the button is named after what it opens.
    GenChooseWav->setAccessibleName(QStringLiteral("Choose a Wav File"));
    auto* beepLayout = new QGridLayout(beep);
    beepLayout->addWidget(GenBeepPC, 0, 0, 1, 2);
    beepLayout->addWidget(GenBeepWav, 1, 0, 1, 2);
    beepLayout->addWidget(GenWav, 2, 0);
    beepLayout->addWidget(GenChooseWav, 2, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(autorun, 0, 0, 1, 2);
    layout->addWidget(keepAlive, 1, 0);
    layout->addWidget(GenCompTell, 1, 1);
    layout->addWidget(misc, 2, 0, 1, 2);
    layout->addWidget(beep, 3, 0, 1, 2);
    // The empty fifth row takes the spare height, which keeps the groups together at the top.
    layout->setRowStretch(4, 1);
}

void TGeneralPage::ConnectHandlers() {
    // A state change runs the handler as a click would, also when the filling makes it.
    connect(GenAutoRun, &QCheckBox::toggled, this, [this] { GenAutoRunClick(); });
    connect(GenKA, &QCheckBox::toggled, this, [this] { GenKAClick(); });
    connect(GenAutoLog, &QCheckBox::toggled, this, [this] { GenAutoLogClick(); });
    connect(GenAskLog, &QCheckBox::toggled, this,
            [this](bool on) { State.Working.AskforLog = on; });
    connect(GenEsc, &QCheckBox::toggled, this, [this](bool on) { State.Working.UseESC = on; });
    connect(GenAW, &QCheckBox::toggled, this, [this](bool on) { State.Working.AwayWin = on; });
    connect(GenSB, &QCheckBox::toggled, this, [this](bool on) { State.Working.ShowStatus = on; });
    connect(GenUDMode, &QCheckBox::toggled, this,
            [this](bool on) { State.Working.UDMode = on ? 2 : 1; });
    // The hook hears of the change at once, without waiting for OK, and also when SetGeneral flips
    // the box.
    connect(GenMoveWin, &QCheckBox::toggled, this, [this](bool on) {
        State.Working.MoveAllWin = on;
        Hooks.MoveAllWinChanged(on);
    });
    connect(GenChooseWav, &QPushButton::clicked, this, [this] { GenChooseWavClick(); });
    // The beep buttons use clicked, not toggled: setChecked in SetGeneral does not emit clicked,
    // so filling the page stays silent. It also lets a second click on the chosen button ring
    // again.
    connect(GenBeepPC, &QRadioButton::clicked, this, [this] { RingAsChosen(); });
    connect(GenBeepWav, &QRadioButton::clicked, this, [this] { RingAsChosen(); });
}

// Stores the chosen mode first, so a wav that falls back to the bell still leaves BeepMode at 2.
// An empty path is no file and takes the same fallback.
void TGeneralPage::RingAsChosen() {
    State.Working.BeepMode = GenBeepPC->isChecked() ? 1 : 2;
    const QFileInfo wav(GenWav->text());
    if (GenBeepPC->isChecked() || !wav.isFile() || !wav.isReadable()) {
        // A wav that cannot be played would ring nothing at all.
        Hooks.Beep();
        return;
    }
    // Frees the alias before the next command opens it again, since an earlier ring may still hold
    // it.
    Hooks.SoundCommand("close sound");
    Hooks.SoundCommand("open " + FromQString(GenWav->text()) + " alias sound");
    Hooks.SoundCommand("play sound from 0 notify");
    SampleOpen = true;
}

// The flag makes a repeated call harmless and sends nothing when no sample was opened.
void TGeneralPage::EndSample() {
    if (SampleOpen) {
        Hooks.SoundCommand("close sound");
        SampleOpen = false;
    }
}

// The comparison ignores letter case. A session that is not in the list gives index -1, which
// leaves the chooser with nothing selected.
void TGeneralPage::SelectDefaultSession() {
    const QString wanted = ShownName(State.Working.DefaultConfiguration);
    GenAutoSession->setCurrentIndex(GenAutoSession->findText(wanted, Qt::MatchFixedString));
}

// Switching autorun on selects the stored default session again, replacing whatever the chooser
// showed; switching it off only disables the chooser and keeps its selection.
void TGeneralPage::GenAutoRunClick() {
    GenAutoSession->setEnabled(GenAutoRun->isChecked());
    if (GenAutoRun->isChecked()) {
        SelectDefaultSession();
    }
}

// Enables or disables the fields that depend on keep-alive. Switching it on also puts the command
// of State.Working back into its field, so text typed there earlier and not yet taken is replaced.
void TGeneralPage::GenKAClick() {
    const bool on = GenKA->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(GenKATime), static_cast<QWidget*>(GenKaCmd),
          static_cast<QWidget*>(GenKATimeLabel), static_cast<QWidget*>(GenKAMinutesLabel),
          static_cast<QWidget*>(GenKaCmdLabel)}) {
        control->setEnabled(on);
    }
    if (on) {
        GenKaCmd->setText(ToQString(State.Working.KeepAliveCmd));
    }
}

// Auto log makes the question pointless, so its box is disabled but keeps its check mark and its
// stored value.
void TGeneralPage::GenAutoLogClick() {
    State.Working.AutoLog = GenAutoLog->isChecked();
    GenAskLog->setEnabled(!GenAutoLog->isChecked());
}

// `param` is a copy, so its plain values hold even when the caller passes State.Working, which the
// toggled handlers write to during the filling. Values outside the expected pair still select
// something: a TellKey other than VK_TAB means FreeQel mode, and a BeepMode other than 1 means the
// wav.
void TGeneralPage::SetGeneral(TMainParam param) {
    // Returning here keeps edits already made on the page from being overwritten by a later call.
    if (State.GeneralFilled) {
        return;
    }
    // 1. The sessions, shown without "C_", sorted.
    GenAutoSession->clear();
    if (param.Configurations) {
        GenAutoSession->addItems(SortedShownNames(*param.Configurations));
    }
    // 2. Autorun and its session.
    GenAutoRun->setChecked(param.Autorun);
    GenAutoSession->setEnabled(param.Autorun);
    // The toggled handler does not run if the box was already checked, and when it runs it selects
    // the session of State.Working. The session of `param` is therefore selected explicitly, after
    // the list is filled.
    if (param.Autorun) {
        GenAutoSession->setCurrentIndex(
            GenAutoSession->findText(ShownName(param.DefaultConfiguration), Qt::MatchFixedString));
    }
    // 3. KeepAlive.
    GenKaCmd->setText(ToQString(param.KeepAliveCmd));
    // There is no separate on/off value: a count of zero or below means keep-alive is off and
    // shows as "0" with an empty command.
    if (param.KeepAliveMinutes > 0) {
        GenKA->setChecked(true);
        GenKATime->setText(QString::number(param.KeepAliveMinutes));
    } else {
        GenKA->setChecked(false);
        GenKATime->setText(QStringLiteral("0"));
        GenKaCmd->clear();
    }
    // Called directly because setChecked emits nothing when the state does not change, and the
    // dependent fields must match the box either way.
    GenKAClick();
    // 4. Logs and Esc.
    GenAutoLog->setChecked(param.AutoLog);
    GenAskLog->setEnabled(!param.AutoLog);
    GenAskLog->setChecked(param.AskforLog);
    GenEsc->setChecked(param.UseESC);
    // 5. Completion and the users window.
    (param.TellKey == VK_TAB ? GenCompTellGNet : GenCompTellFreeQel)->setChecked(true);
    GenNickSU->setChecked(param.LoginWin);
    // 6. Beep, Up/Down, the lock, the away window and the status bar.
    GenWav->setText(ToQString(param.WavFile));
    (param.BeepMode == 1 ? GenBeepPC : GenBeepWav)->setChecked(true);
    // UDMode is 2 for the alternate mode and 1 otherwise; any other stored value shows as
    // unchecked.
    GenUDMode->setChecked(param.UDMode == 2);
    GenMoveWin->setChecked(param.MoveAllWin);
    GenAW->setChecked(param.AwayWin);
    GenSB->setChecked(param.ShowStatus);
    // 7.
    State.GeneralFilled = true;
}

void TGeneralPage::RefreshSessions() {
    // The choice is read before clear() wipes it. `had` separates no selection from a real name,
    // so an empty text is never looked up.
    const bool had = GenAutoSession->currentIndex() >= 0;
    const QString chosen = GenAutoSession->currentText();
    GenAutoSession->clear();
    if (State.Working.Configurations) {
        GenAutoSession->addItems(SortedShownNames(*State.Working.Configurations));
    }
    // With "Work" chosen and then removed, leaving "Alpha" and "Beta", the lookup gives -1;
    // autorun on then selects "Alpha", and autorun off leaves nothing selected.
    int index = had ? GenAutoSession->findText(chosen, Qt::MatchFixedString) : -1;
    // Autorun never points at a session that is gone: it stays on with the first session left,
    // which the chooser shows.
    if (index < 0 && GenAutoRun->isChecked() && GenAutoSession->count() > 0) {
        index = 0;
    }
    GenAutoSession->setCurrentIndex(index);
}

// Values that the toggled handlers have already stored, such as AutoLog, UseESC and ShowStatus,
// are not copied here. The minutes are checked before the first write, so a refusal leaves the
// working preferences as they were.
bool TGeneralPage::TakeAtOk() {
    TMainParam& working = State.Working;
    // 1. A minutes text that is not an integer keeps the dialog open: closing it would report
    // the preferences as taken while none is.
    int minutes = 0;
    // The text is parsed only while keep-alive is on. When it is off, `minutes` stays 0, which
    // SetGeneral reads back as off, and a bad text in the disabled field cannot block OK.
    if (GenKA->isChecked() && !ParseMinutes(FromQString(GenKATime->text()), minutes)) {
        Hooks.ShowMessage({kProgramTitle,
                           "'" + FromQString(GenKATime->text()) + "' is not a valid integer value",
                           TMsgIcon::Error});
        GenKATime->setFocus();
        GenKATime->selectAll();
        return false;
    }
    working.KeepAliveMinutes = minutes;
    // 2. to 4.
    working.KeepAliveCmd = FromQString(GenKaCmd->text());
    working.BeepMode = GenBeepPC->isChecked() ? 1 : 2;
    // The two keys are always swapped as a pair, so completion and tell never share one.
    working.CompletionKey = GenCompTellGNet->isChecked() ? VK_SQUARE : VK_TAB;
    working.TellKey = GenCompTellGNet->isChecked() ? VK_TAB : VK_SQUARE;
    // 5. Autorun with no session chosen would run the nameless section "C_": autorun goes off
    // instead, so the next start asks which session to run.
    if (GenAutoRun->isChecked() && GenAutoSession->currentIndex() < 0) {
        // This also runs GenAutoRunClick, which disables the chooser. The next line reads the box
        // again, so the stored flag agrees with what is shown.
        GenAutoRun->setChecked(false);
    }
    working.Autorun = GenAutoRun->isChecked();
    // With autorun off the previous default session is kept, ready to be selected when autorun is
    // switched on again.
    if (working.Autorun) {
        // The chooser lists names without their prefix, so it is put back: "Work" is stored as
        // "C_Work".
        working.DefaultConfiguration = "C_" + FromQString(GenAutoSession->currentText());
    }
    // 6. to 8.
    working.LoginWin = GenNickSU->isChecked();
    working.MoveAllWin = GenMoveWin->isChecked();
    working.WavFile = FromQString(GenWav->text());
    ReopenSound(working.WavFile);
    working.UDMode = GenUDMode->isChecked() ? 2 : 1;
    return true;
}

// The new open command is stored before the old sound is closed, so a beep after the close already
// finds the new file. For "bell.wav" it reads "open bell.wav alias sound".
void TGeneralPage::ReopenSound(const std::string& wavFile) {
    Hooks.SetSoundOpenCommand("open " + wavFile + " alias sound");
    Hooks.SoundCommand("close sound");
}

// Starts from the stored path, not from the text in GenWav, so a path typed but not yet taken does
// not move the chooser.
void TGeneralPage::PrepareWavChooser(QFileDialog& chooser) const {
    const TWavPathParts parts = SplitWavPath(State.Working.WavFile);
    // Set before the other properties, because it decides which kind of dialog they apply to.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setWindowTitle(QStringLiteral("Choose a Wav File :"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // The chooser matches its patterns in any letter case: BELL.WAV is listed too.
    chooser.setNameFilter(QStringLiteral("Wav file (*.wav)"));
    // A bare file name has no folder, and the chooser then keeps its own starting directory.
    if (!parts.Directory.empty()) {
        chooser.setDirectory(ToQString(parts.Directory));
    }
    chooser.selectFile(ToQString(parts.FileName));
}

// Cancelling, or accepting with no file, leaves both the field and the stored path untouched.
void TGeneralPage::GenChooseWavClick() {
    QFileDialog chooser(window());
    PrepareWavChooser(chooser);
    if (Hooks.RunModal(chooser) != QDialog::Accepted) {
        return;
    }
    const QStringList chosen = chooser.selectedFiles();
    if (chosen.isEmpty()) {
        return;
    }
    GenWav->setText(chosen.first());
    // Setting the field's text stores nothing by itself, so the working path is written here,
    // ahead of OK, and the next opening of the chooser starts from it.
    State.Working.WavFile = FromQString(chosen.first());
    ReopenSound(State.Working.WavFile);
}

} // namespace ivok
