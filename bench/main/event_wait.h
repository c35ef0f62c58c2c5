// SPDX-License-Identifier: GPL-2.0-or-later
// Waiting in a benchmark the way the program waits: in a running event loop. QTest's waits
// process events and then sleep 10 ms at a time, which would count as the client's time.
#pragma once

#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace ivok::bench {

// Runs the event loop until `done` holds (looked at every millisecond) or `timeoutMs` passes;
// returns whether `done` holds.
inline bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, [&loop] { loop.quit(); });
    check.start();
    loop.exec();
    return done();
}

// Runs the event loop for `ms` milliseconds.
inline void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, [&loop] { loop.quit(); });
    loop.exec();
}

} // namespace ivok::bench
