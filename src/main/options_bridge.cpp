#include "options_bridge.h"

#include "ivok.h"
#include "options.h"

namespace ivok {

void ConnectOptionsDialog(TFormIVOK& window, TFormOptions& options) {
    // The dialog edits its own copy of the hand-over set's preferences and gives it back on OK.
    window.RunOptionsDialog = [&options](TOptionsHandOver& handOver) {
        options.HandOver() = handOver.Main;
        if (options.exec() != mrOk) {
            return false;
        }
        handOver.Main = options.HandOver();
        return true;
    };
    options.Hooks.SoundCommand = [&window](const std::string& command) {
        window.SoundCommand(command);
    };
    options.Hooks.SetSoundOpenCommand = [&window](const std::string& command) {
        window.Core().SetSoundOpenCommand(command);
    };
    options.Hooks.MoveAllWinChanged = [&window](bool locked) {
        window.SetStatusPanel(kPanelLock, locked ? "Lock" : "Unlock");
    };
}

} // namespace ivok
