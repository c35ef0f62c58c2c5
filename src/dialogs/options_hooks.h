// SPDX-License-Identifier: GPL-2.0-or-later
// What the options dialog asks of the world outside its own widgets: the modal runs of the
// prompts, pickers and message boxes (so a test can answer them), the notification sound and the
// main window's lock panel. Every page of the dialog works through one shared set.
#pragma once

#include "message_box.h"
#include "version.h"

#include <QDialog>
#include <functional>
#include <string>

namespace ivok {

struct TOptionsHooks {
    // Runs a dialog modally and gives its result (QDialog::exec unless replaced).
    std::function<int(QDialog&)> RunModal = [](QDialog& dialog) { return dialog.exec(); };
    // Shows a message box modally; true when the answer was Yes (or OK).
    std::function<bool(const TMessage&)> ShowMessage;
    // Sends a command to the notification sound ("close sound").
    std::function<void(const std::string&)> SoundCommand;
    // The stored sound-opening command changed ("open <file> alias sound").
    std::function<void(const std::string&)> SetSoundOpenCommand;
    // The system bell (QApplication::beep unless replaced).
    std::function<void()> Beep;
    // The "Move others windows with IVOK window" box changed: the lock panel follows at once.
    std::function<void(bool locked)> MoveAllWinChanged;
};

// The hooks a dialog owned by `owner` uses when nobody replaces them: message boxes over the
// owner, nothing for the sound and the lock panel.
TOptionsHooks DefaultOptionsHooks(QWidget* owner);

// Runs a handler; an error that escapes it (a settings write the system refused) is shown in
// the standard error box, through the hooks, and the dialog goes on.
inline void RunGuarded(const TOptionsHooks& hooks, const std::function<void()>& handler) {
    RunGuarded(handler, hooks.ShowMessage);
}

} // namespace ivok
