// SPDX-License-Identifier: GPL-2.0-or-later
// The state the options dialog keeps for its whole life, shared by all of its pages.
#pragma once

#include "settings.h"

#include <string>

namespace ivok {

struct TOptionsState {
    // The preferences being edited, refreshed from the hand-over set at each show. Its two name
    // lists are the main window's very lists: a page's change to a list is the main window's.
    TMainParam Working;
    std::string SessionSection; // "C_" + the session loaded on the Sessions page
    std::string StyleSection;   // "S_" + the style loaded on the Styles page
    TStyleParam WorkingStyle;   // the style loaded on the Styles page
    int Category = 0;           // the category (0 to 7) the look editor shows
    // Sessions made by New and listed, with no section written yet: they leave the list unless
    // saved before the dialog closes.
    NameList UnsavedSessions;
    // Each page fill does nothing while its mark is set.
    bool GeneralFilled = false;
    bool SessionsFilled = false;
    bool StylesFilled = false;
};

} // namespace ivok
