// SPDX-License-Identifier: GPL-2.0-or-later
// Loaded into a program through LD_PRELOAD by startup_bench, so the program itself stays
// untouched: once the application object exists it watches for the first exposure of a window
// (the one whose object name STARTUP_PROBE_WINDOW gives, else any), lets the window paint, waits
// until the display server has the picture, writes the times (monotonic clock, nanoseconds) to
// file descriptor 3 and ends the process at once.
//
//   fd 3: "app <ns>\n" when the application object is made, then "shown <ns> <title>\n"
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int kReportFd = 3;

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

void Report(const QByteArray& line) {
    const ssize_t written = ::write(kReportFd, line.constData(), static_cast<size_t>(line.size()));
    static_cast<void>(written);
}

class TFirstExposeWatch : public QObject {
public:
    explicit TFirstExposeWatch(QObject* parent)
        : QObject(parent), Wanted(qEnvironmentVariable("STARTUP_PROBE_WINDOW")) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || window == nullptr || !window->isExposed() ||
            (!Wanted.isEmpty() && window->objectName() != Wanted)) {
            return false;
        }
        // The window's own handling paints it and hands the picture to the display server.
        watched->event(event);
        QGuiApplication::sync();
        Report("shown " + QByteArray::number(MonotonicNs()) + ' ' + window->title().toUtf8() +
               '\n');
        std::_Exit(0);
    }

private:
    QString Wanted; // the object name of the window to wait for; any window when empty
};

void InstallWatch() {
    Report("app " + QByteArray::number(MonotonicNs()) + '\n');
    QCoreApplication::instance()->installEventFilter(
        new TFirstExposeWatch(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatch)
