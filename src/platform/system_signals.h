// SPDX-License-Identifier: GPL-2.0-or-later
// The two attention signals: the system's exclamation beep and one flash of a window.
#pragma once

class QWidget;

namespace ivok {

void ExclamationBeep();
void FlashWindowOnce(QWidget* window);

} // namespace ivok
