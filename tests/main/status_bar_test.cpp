// What the status bar tells assistive software: its name, and of the clock at most one change
// a minute while the bar is shown and none while it is hidden, however often it ticks.
#include "status_bar.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <gtest/gtest.h>
#include <vector>

namespace ivok {
namespace {

struct THeard {
    QObject* Object;
    QAccessible::Event Type;
};
std::vector<THeard>* Heard = nullptr;

void Record(QAccessibleEvent* event) {
    if (Heard != nullptr) {
        Heard->push_back({event->object(), event->type()});
    }
}

// Every event Qt raises, as a screen reader would get them.
class TEventLog {
public:
    TEventLog() {
        Heard = &Events;
        QAccessible::installUpdateHandler(&Record);
        QAccessible::setActive(true);
    }
    ~TEventLog() {
        QAccessible::setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        Heard = nullptr;
    }
    TEventLog(const TEventLog&) = delete;
    TEventLog& operator=(const TEventLog&) = delete;

    int About(const QObject* object) const {
        int count = 0;
        for (const THeard& heard : Events) {
            count += heard.Object == object ? 1 : 0;
        }
        return count;
    }
    std::vector<THeard> Events;
};

// Ticks the clock once a second from `first` for `seconds` seconds.
void Tick(TStatusBar& bar, int first, int seconds) {
    for (int s = first; s < first + seconds; ++s) {
        bar.SetPanel(TStatusBar::kClockPanel, ClockText(12 + s / 3600, (s / 60) % 60, s % 60));
    }
}

struct ClockCase {
    const char* Name;
    bool Shown;
    int First;   // seconds after 12:00:00
    int Seconds; // ticks
    int Expected;
};

TEST(StatusBarAccessibility, TheClockSpeaksAtMostOnceAMinuteAndNeverWhileHidden) {
    const ClockCase cases[] = {
        {"hiddenTwoMinutes", false, 0, 120, 0},
        {"shownWithinAMinute", true, 1, 50, 1},
        {"shownTwoMinutes", true, 0, 120, 2},
        {"shownTenMinutes", true, 30, 600, 11},
    };
    for (const ClockCase& c : cases) {
        TStatusBar bar;
        bar.resize(700, TStatusBar::kHeight);
        if (c.Shown) {
            bar.show();
        }
        QWidget* clock = bar.PanelLabel(TStatusBar::kClockPanel);
        TEventLog log;
        Tick(bar, c.First, c.Seconds);
        EXPECT_EQ(log.About(clock), c.Expected) << c.Name;
        // The panel shows the seconds all the same.
        EXPECT_EQ(bar.Panel(TStatusBar::kClockPanel),
                  ClockText(12 + (c.First + c.Seconds - 1) / 3600,
                            ((c.First + c.Seconds - 1) / 60) % 60, (c.First + c.Seconds - 1) % 60))
            << c.Name;
    }
}

TEST(StatusBarAccessibility, ShowingTheBarTellsTheTimeOnceAndNamesTheBar) {
    TStatusBar bar;
    bar.resize(700, TStatusBar::kHeight);
    TEventLog log;
    Tick(bar, 0, 30);
    EXPECT_EQ(log.About(bar.PanelLabel(TStatusBar::kClockPanel)), 0);
    bar.show();
    EXPECT_EQ(bar.PanelLabel(TStatusBar::kClockPanel)->accessibleName(), "12:00");
    EXPECT_EQ(bar.accessibleName(), "Status");
}

} // namespace
} // namespace ivok
