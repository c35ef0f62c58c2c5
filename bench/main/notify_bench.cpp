// SPDX-License-Identifier: GPL-2.0-or-later
// Desktop notifications: the time from a tell handed to the window's notifications to the
// notification service receiving the Notify call, and what a burst of 100 000 tells costs on
// the bus. The service is a fake one on a thread of its own (so it stamps each call as it
// arrives, whatever the client's loop is doing), on the session bus the bench runs on:
//
//   dbus-run-session -- env QT_QPA_PLATFORM=offscreen notify_bench [tells] [burst] [senders]
#include "notifications.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class TStampingService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct TSeen {
        Clock::time_point At;
        QString Summary;
        uint ReplacesId;
    };
    std::mutex Mutex;
    std::vector<TSeen> Seen;
    std::atomic<bool> Ready{false};

public slots:
    void Start() {
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stamping"));
        bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                           QDBusConnection::ExportAllSlots);
        Ready = bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    uint Notify(const QString&, uint replacesId, const QString&, const QString& summary,
                const QString&, const QStringList&, const QVariantMap&, int) {
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(Mutex);
        Seen.push_back({now, summary, replacesId});
        return replacesId != 0 ? replacesId : NextId++;
    }

private:
    uint NextId = 1;
};

double Micro(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int tells = argc > 1 ? std::atoi(argv[1]) : 200;
    const int burst = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int senders = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    QThread thread;
    TStampingService service;
    service.moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(&service, "Start", Qt::BlockingQueuedConnection);
    if (!service.Ready) {
        std::fprintf(stderr, "no session bus, or the service name is taken\n");
        return 1;
    }

    ivok::TNotifications notifications(nullptr);
    auto seen = [&] {
        std::lock_guard lock(service.Mutex);
        return service.Seen.size();
    };
    auto waitFor = [&](std::size_t count) {
        while (seen() < count || notifications.Notifier().Pending() > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    };

    // 1. Latency: each tell from a new sender, so each makes a call.
    std::vector<double> latencies;
    for (int i = 0; i < tells; ++i) {
        const std::string line = "<Qel> u" + std::to_string(i) + " tells you: hello\r";
        const std::size_t before = seen();
        const Clock::time_point arrival = Clock::now();
        notifications.Line(line, ivok::tcMe, false);
        waitFor(before + 1);
        std::lock_guard lock(service.Mutex);
        latencies.push_back(Micro(service.Seen[before].At - arrival));
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("tell to Notify call: %d tells, median %.0f us, p99 %.0f us, max %.0f us\n", tells,
                latencies[latencies.size() / 2], latencies[latencies.size() * 99 / 100],
                latencies.back());

    // 2. A burst: lines handed in reads of 1 000, the loop running between reads as it does
    // between read events.
    const std::size_t before = seen();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < burst; ++i) {
        const std::string line = "<Qel> b" + std::to_string(i % senders) + " tells you: line " +
                                 std::to_string(i) + "\r";
        notifications.Line(line, ivok::tcMe, false);
        if (i % 1000 == 999) {
            QCoreApplication::processEvents();
        }
    }
    const Clock::time_point handed = Clock::now();
    waitFor(before + 1);
    const Clock::time_point settled = Clock::now();
    std::map<std::string, std::set<uint>> bubbles;
    std::size_t calls = 0;
    std::string last;
    {
        std::lock_guard lock(service.Mutex);
        for (std::size_t i = before; i < service.Seen.size(); ++i) {
            const auto& s = service.Seen[i];
            const std::string sender = s.Summary.section(' ', 0, 0).toStdString();
            // Every call after a sender's first replaces that first bubble.
            bubbles[sender].insert(s.ReplacesId == 0 ? 0 : s.ReplacesId);
            ++calls;
            last = s.Summary.toStdString();
        }
    }
    std::size_t mostIds = 0;
    for (const auto& [sender, ids] : bubbles) {
        std::set<uint> replaced = ids;
        replaced.erase(0);
        mostIds = std::max(mostIds, replaced.size());
    }
    std::printf("burst of %d tells from %d senders: handed in %.0f ms, settled after %.0f ms; "
                "%zu Notify calls, %zu senders, at most %zu bubble id per sender; last \"%s\"\n",
                burst, senders, Micro(handed - start) / 1000, Micro(settled - start) / 1000, calls,
                bubbles.size(), mostIds, last.c_str());
    thread.quit();
    thread.wait();
    return 0;
}

#include "notify_bench.moc"
