// SPDX-License-Identifier: GPL-2.0-or-later
#include "options_bridge.h"

#include "ivok.h"
#include "options.h"

namespace ivok {

namespace {

// The dialog edits its own copy of the hand-over set's preferences and gives it back on OK.
bool RunOptions(TFormOptions& options, TOptionsHandOver& handOver) {
    // The same dialog object serves many runs; copying in afresh each time overwrites edits left
    // behind by a cancelled one.
    options.HandOver() = handOver.Main;
    if (options.exec() != mrOk) {
        return false;
    }
    handOver.Main = options.HandOver();
    return true;
}

// The hooks hold a reference to the window, so it must outlive every use of them.
void ConnectHooks(TFormIVOK& window, TFormOptions& options) {
    options.Hooks.SoundCommand = [&window](const std::string& command) {
        window.SoundCommand(command);
    };
    options.Hooks.SetSoundOpenCommand = [&window](const std::string& command) {
        window.Core()->SetSoundOpenCommand(command);
    };
    options.Hooks.MoveAllWinChanged = [&window](bool locked) {
        window.SetStatusPanel(kPanelLock, locked ? "Lock" : "Unlock");
    };
}

} // namespace

// Takes a dialog that already exists and captures it by reference, so it must live as long as the
// window may call RunOptionsDialog.
void ConnectOptionsDialog(TFormIVOK& window, TFormOptions& options) {
    window.RunOptionsDialog = [&options](TOptionsHandOver& handOver) {
        return RunOptions(options, handOver);
    };
    ConnectHooks(window, options);
}

// Reads the preferences from the window's core at once, so the core must exist by now; the dialog
// itself waits until the hook first runs.
TOptionsOnDemand::TOptionsOnDemand(TFormIVOK& window, TFormName& name, TFormOptionsInsert& insert,
                                   TFormNB& editor)
    : Window(window), Name(name), Insert(insert), Editor(editor),
      HandOver(window.Core()->HandOver().Main) {
    Window.RunOptionsDialog = [this](TOptionsHandOver& handOver) {
        return RunOptions(Dialog(), handOver);
    };
}

// The hook captures this object, so it is cleared here; the window must therefore still be alive.
TOptionsOnDemand::~TOptionsOnDemand() {
    Window.RunOptionsDialog = nullptr;
}

TFormOptions& TOptionsOnDemand::Dialog() {
    // Making and wiring go together, so the dialogs and hooks are set once, before the first run.
    if (!Options) {
        Options = std::make_unique<TFormOptions>(Window.Settings(), HandOver,
                                                 Window.OsVersion().Text, &Window);
        Options->SetNameDialog(&Name);
        Options->SetButtonDialogs(&Insert, &Editor);
        ConnectHooks(Window, *Options);
    }
    return *Options;
}

} // namespace ivok
