// SPDX-License-Identifier: GPL-2.0-or-later
#include "system_signals.h"

#include <QApplication>
#include <QWidget>

namespace ivok {

namespace {
constexpr int kFlashMs = 1000; // one flash, then the caption is back to normal
}

void ExclamationBeep() {
    QApplication::beep();
}

void FlashWindowOnce(QWidget* window) {
    if (window != nullptr) {
        QApplication::alert(window, kFlashMs);
    }
}

} // namespace ivok
