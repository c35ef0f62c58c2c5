// SPDX-License-Identifier: GPL-2.0-or-later
#include "options_hooks.h"

#include <QApplication>

namespace ivok {

// Fills each hook but RunModal, which keeps its member default; the empty lambdas let callers run
// a hook without testing it, and `owner` must outlive the set.
TOptionsHooks DefaultOptionsHooks(QWidget* owner) {
    TOptionsHooks hooks;
    hooks.ShowMessage = [owner](const TMessage& message) {
        return Agreed(ShowMessageBox(owner, message));
    };
    hooks.SoundCommand = [](const std::string&) {};
    hooks.SetSoundOpenCommand = [](const std::string&) {};
    hooks.MoveAllWinChanged = [](bool) {};
    hooks.Beep = [] { QApplication::beep(); };
    return hooks;
}

} // namespace ivok
