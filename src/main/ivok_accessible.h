// SPDX-License-Identifier: GPL-2.0-or-later
// What assistive software is told of the program's own windows. The factories must be in place
// before any widget they serve is created or named: Qt keeps the first interface it made for
// an object, and a widget named before its factory exists keeps the plain one for good.
#pragma once

#include <QString>

class QWidget;

namespace ivok {

// Installs every factory of the program (the text window, the top-level windows). Call it
// once the application exists and before the first window is made; safe to call again.
void RegisterAccessibility();

// The role a screen reader gives the program's top-level windows (the main window, the away
// window): a window with its title as its name.
bool IsProgramWindowClass(const QString& className);

} // namespace ivok
