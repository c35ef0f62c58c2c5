// SPDX-License-Identifier: GPL-2.0-or-later
// The application object: its name (no display name: X11 would append it to every title), and
// the last stop for an exception that escapes an event handler (a short beep, then the standard
// error box; the program goes on).
#pragma once

#include <QApplication>

namespace ivok {

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The beep and the standard error box for an exception that escaped.
void ReportEscapedException(const char* what);

} // namespace ivok
