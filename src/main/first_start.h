// SPDX-License-Identifier: GPL-2.0-or-later
// The first start, with no settings file yet: rather than dialling a server nobody chose, the
// default style is written (so a new session has a style to take) and, at the first showing,
// the options dialog opens on the Connections page with a new session to fill. OK with that
// session complete makes it the autorun session and connects to it at once.
#pragma once

#include <string>

namespace ivok {

class TFormIVOK;
class TFormOptions;
class TOptionsOnDemand;

// True when the program directory holds no settings file.
bool IsFirstStart(const std::string& programDirectory);

// Writes the style "Default" with the default looks and lists it as the only style.
void WriteFirstStartSettings(const std::string& programDirectory);

// At the window's first showing, `dialog` asks for the first session in place of autorun.
void OfferFirstSession(TFormIVOK& window, TOptionsOnDemand& options);
// The same with a dialog already made (the tests).
void OfferFirstSession(TFormIVOK& window, TFormOptions& dialog);

} // namespace ivok
