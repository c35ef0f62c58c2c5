// SPDX-License-Identifier: GPL-2.0-or-later
// The highlight rules, from the settings file to the core.
#include "highlight_settings.h"
#include "ivok.h"
#include "qt_pattern_engine.h"

namespace ivok {

void TFormIVOK::ReloadHighlightRules() {
    // Stateless, so one for the program's whole life.
    static const TQtPatternEngine engine;
    Core()->SetHighlightRules(ReadHighlightRules(SettingsFile), &engine);
}

} // namespace ivok
