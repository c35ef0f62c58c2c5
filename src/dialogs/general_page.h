// SPDX-License-Identifier: GPL-2.0-or-later
// The General page of the options dialog: the general preferences of section "Main". Check
// boxes marked "at each click" write the working preferences at once; the rest is taken by OK.
#pragma once

#include "options_hooks.h"
#include "options_state.h"

#include <QWidget>
#include <string>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ivok {

// Splits a stored wav path into the folder the chooser starts in (its final separator
// included) and the file name after it.
struct TWavPathParts {
    std::string Directory;
    std::string FileName;
};
TWavPathParts SplitWavPath(const std::string& path);

// The integer value of the minutes box: an optional minus sign and decimal digits, nothing else.
bool ParseMinutes(const std::string& text, int& minutes);

class TGeneralPage : public QWidget {
    Q_OBJECT
public:
    TGeneralPage(TOptionsState& state, TOptionsHooks& hooks, QWidget* parent = nullptr);

    // Fills the page from `param` unless the General filled mark is set; sets the mark.
    void SetGeneral(TMainParam param);
    // The first eight steps of OK: the page's values into the working preferences. False, with
    // the error shown and the focus in the minutes box, when the minutes are not an integer;
    // then nothing is taken.
    bool TakeAtOk();
    // The session list changed: the autorun chooser lists it again, keeping its choice (or,
    // when that session is gone and autorun is on, taking the first one). Nothing else changes.
    void RefreshSessions();

    // The "..." button: the wav chooser, then "close sound" when a file was chosen.
    void GenChooseWavClick();
    // A beep mode picked rings at once the way it chose: the system bell, or the wav shown (the
    // system bell when that file cannot be played).
    void RingAsChosen();
    // The dialog closes: a wav the dialog opened to ring is closed, so the next bell opens the
    // file the preferences name.
    void EndSample();
    // The chooser as it is shown, for the tests to look at.
    void PrepareWavChooser(QFileDialog& chooser) const;

    QCheckBox* GenAutoRun = nullptr;
    QComboBox* GenAutoSession = nullptr;
    QCheckBox* GenKA = nullptr;
    QLabel* GenKATimeLabel = nullptr;
    QLineEdit* GenKATime = nullptr;
    QLabel* GenKAMinutesLabel = nullptr;
    QLabel* GenKaCmdLabel = nullptr;
    QLineEdit* GenKaCmd = nullptr;
    QCheckBox* GenNickSU = nullptr;
    QCheckBox* GenEsc = nullptr;
    QCheckBox* GenSB = nullptr;
    QCheckBox* GenAutoLog = nullptr;
    QCheckBox* GenAskLog = nullptr;
    QCheckBox* GenUDMode = nullptr;
    QCheckBox* GenMoveWin = nullptr;
    QCheckBox* GenAW = nullptr;
    QGroupBox* GenCompTell = nullptr;
    QRadioButton* GenCompTellGNet = nullptr;
    QRadioButton* GenCompTellFreeQel = nullptr;
    QRadioButton* GenBeepPC = nullptr;
    QRadioButton* GenBeepWav = nullptr;
    QLineEdit* GenWav = nullptr;
    QPushButton* GenChooseWav = nullptr;

private:
    void CreateControls();
    void ConnectHandlers();
    void GenAutoRunClick();
    void GenKAClick();
    void GenAutoLogClick();
    void SelectDefaultSession();
    // The stored sound-opening command follows a new wav file; the next beep opens it.
    void ReopenSound(const std::string& wavFile);

    TOptionsState& State;
    TOptionsHooks& Hooks;
    bool SampleOpen = false;
};

} // namespace ivok
