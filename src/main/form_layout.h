// SPDX-License-Identifier: GPL-2.0-or-later
// Where FormResize puts the parts of the main window, as a pure function of the client size
// and the few values it depends on; also the start-up placement rule for a stored rectangle.
#pragma once

#include "settings.h"

#include <QRect>
#include <QSize>
#include <vector>

namespace ivok {

// The smallest client size the main window takes: the text window keeps a few lines, the input
// line, the button bar and the status bar keep their heights and the state panel its width.
inline constexpr int kMinimumClientWidth = 320;
inline constexpr int kMinimumClientHeight = 160;

struct TLayoutInput {
    QSize Client;              // the main window's client size
    int InputHeight = 21;      // the input line
    int StatusHeight = 19;     // the status bar
    int ListWidth = 82;        // the users list
    int TextInFrame = 2;       // TextIn's border on each side (client height = height - 2 * frame)
    bool ShowStatus = false;   // the preference ShowStatus
    bool ShowList = false;     // the preference LoginWin
    bool ButtonBar = false;    // the current style's button bar is enabled
    bool ButtonsBuilt = false; // a session was started
    int ButtonCount = 0;
};

struct TLayout {
    bool StatusVisible = false;
    bool ListVisible = false;
    QRect TextIn;
    QRect Input;
    QRect List;
    QRect Status;
    std::vector<QRect> Buttons; // empty when no bar is laid out
};

TLayout ComputeLayout(const TLayoutInput& in);

// A stored left edge beyond the screen width moves to width - 32; the same for the top edge
// and the screen height. Width and height are kept.
TRect32 PlaceOnScreen(TRect32 position, const QSize& screen);

} // namespace ivok
