#include "options_bridge.h"

#include "ivok.h"
#include "options.h"

namespace ivok {

void ConnectOptionsDialog(TFormIVOK& window, TFormOptions& options) {
    window.RunOptionsDialog = [&options] { return options.exec() == mrOk; };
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
