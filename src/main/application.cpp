// SPDX-License-Identifier: GPL-2.0-or-later
#include "application.h"

#include "message_box.h"
#include "system_signals.h"

#include <exception>

namespace ivok {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // No display name: on X11 Qt appends it to every window title, and each window's title is
    // exactly its own text. The name matches the executable and the desktop entry, so the
    // desktop finds the menu entry and icon for the running windows.
    setApplicationName(QStringLiteral("ivok"));
    setDesktopFileName(QStringLiteral("ivok"));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportEscapedException(error.what());
    } catch (...) {
        ReportEscapedException("Unknown error");
    }
    return false;
}

void ReportEscapedException(const char* what) {
    ExclamationBeep();
    ShowStandardError(nullptr, QString::fromLocal8Bit(what));
}

} // namespace ivok
