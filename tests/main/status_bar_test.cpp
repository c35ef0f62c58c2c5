// SPDX-License-Identifier: GPL-2.0-or-later
// What the status bar tells assistive software: its name, and of the clock at most one change
// a minute while the bar is shown and none while it is hidden, however often it ticks.
#include "status_bar.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// Qt raises a name-changed event for a label each time its text or its accessible name
// changes (only while assistive software listens, which a test cannot make happen offscreen):
// this counts those changes over the ticks.
struct TClockWatch {
    explicit TClockWatch(QLabel* label)
        : Label(label), Text(label->text()), Name(label->accessibleName()) {}
    void Look() {
        if (Label->text() != Text || Label->accessibleName() != Name) {
            ++Raised;
        }
        Text = Label->text();
        Name = Label->accessibleName();
    }
    QLabel* Label;
    QString Text;
    QString Name;
    int Raised = 0;
};

// Ticks the clock once a second from `first` for `seconds` seconds.
int Tick(TStatusBar& bar, int first, int seconds) {
    TClockWatch watch(bar.PanelLabel(TStatusBar::kClockPanel));
    for (int s = first; s < first + seconds; ++s) {
        bar.SetPanel(TStatusBar::kClockPanel, ClockText(12 + s / 3600, (s / 60) % 60, s % 60));
        watch.Look();
    }
    return watch.Raised;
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
        EXPECT_EQ(Tick(bar, c.First, c.Seconds), c.Expected) << c.Name;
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
    EXPECT_EQ(Tick(bar, 0, 30), 0);
    bar.show();
    EXPECT_EQ(bar.PanelLabel(TStatusBar::kClockPanel)->accessibleName(), "12:00");
    EXPECT_EQ(bar.accessibleName(), "Status");
}

} // namespace
} // namespace ivok
