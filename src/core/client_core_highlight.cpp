// SPDX-License-Identifier: GPL-2.0-or-later
// Highlight words on received lines: which rule marks a line, and its sound.
#include "client_core.h"

namespace ivok {

void ClientCore::SetHighlightRules(const THighlightRules& rules, const IPatternEngine* engine) {
    Highlights.SetRules(rules, engine);
}

const THighlightRule* ClientCore::HighlightLine(const std::string& line, TextCategory category) {
    if (Highlights.Empty() || !MayHighlight(category) ||
        (line.size() == 1 && line[0] == kNoDisplay)) {
        return nullptr;
    }
    Highlights.SetOwnLogin(Login);
    const THighlightRule* rule = Highlights.Match(line);
    if (rule == nullptr) {
        return nullptr;
    }
    // The same two sounds as the bell.
    switch (rule->Sound) {
    case THighlightSound::Beep:
        StatusView.Beep();
        break;
    case THighlightSound::Wav:
        StatusView.SoundCommand(SoundOpen);
        StatusView.SoundCommand("play sound from 0 notify");
        break;
    case THighlightSound::None:
        break;
    }
    return rule;
}

} // namespace ivok
