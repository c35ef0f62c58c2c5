// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a dialog modally with the test answering it from inside its event loop.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <functional>

namespace ivok {

// What exec() returns when the answer left the dialog open (so no test ever waits on it).
inline constexpr int kLeftOpen = -1;

inline int ExecAnswered(QDialog& dialog, const std::function<void()>& answer) {
    QTimer::singleShot(0, &dialog, [&dialog, answer] {
        answer();
        if (dialog.isVisible()) {
            dialog.done(kLeftOpen);
        }
    });
    return dialog.exec();
}

// Types `text` into `widget` one character at a time, as a keyboard would (any character).
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace ivok
