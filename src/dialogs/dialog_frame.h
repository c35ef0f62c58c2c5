// SPDX-License-Identifier: GPL-2.0-or-later
// Window shapes shared by the small dialogs.
#pragma once

#include <QWidget>

namespace ivok {

// A fixed-size dialog frame; `systemMenu` adds the system menu with its close button only.
void SetDialogFrame(QWidget* dialog, bool systemMenu);
// Centres the widget on the primary screen.
void CentreOnScreen(QWidget* widget);

} // namespace ivok
