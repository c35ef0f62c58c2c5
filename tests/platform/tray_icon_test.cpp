// SPDX-License-Identifier: GPL-2.0-or-later
#include "tray_icon.h"
#include "version.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// Checks the tray icon's tip, its clicks, and its showing and hiding. The first two tests never
// call Add and so need no notification area. The last two divide on Available(): where one runs,
// the other is skipped.
TEST(TrayIconTest, TipIsTheApplicationTitleAndTheIconIsSet) {
    TTrayIcon tray;
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("IVOK " IVOK_VERSION));
    EXPECT_FALSE(tray.Icon().isNull());
    EXPECT_FALSE(tray.IsShown());
}

TEST(TrayIconTest, OnlyALeftClickAsksForTheWindow) {
    TTrayIcon tray;
    QSignalSpy restore(&tray, &TTrayIcon::LeftButtonDown);
    for (const auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::DoubleClick,
                              QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown}) {
        // The handler is called directly, so neither a real click nor a visible icon is needed.
        tray.OnActivated(reason);
    }
    EXPECT_EQ(restore.count(), 0);
    // Trigger is Qt's reason for a plain single click; it alone raises the count, from 0 to 1.
    tray.OnActivated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(restore.count(), 1);
}

TEST(TrayIconTest, WithoutANotificationAreaAddShowsNothing) {
    if (TTrayIcon::Available()) {
        GTEST_SKIP() << "this system has a notification area";
    }
    TTrayIcon tray;
    EXPECT_FALSE(tray.Add());
    EXPECT_FALSE(tray.IsShown());
}

TEST(TrayIconTest, AddShowsTheIconAndRemoveHidesIt) {
    if (!TTrayIcon::Available()) {
        GTEST_SKIP() << "no notification area on this platform (offscreen): no icon can be shown";
    }
    TTrayIcon tray;
    EXPECT_TRUE(tray.Add());
    EXPECT_TRUE(tray.IsShown());
    tray.Remove();
    EXPECT_FALSE(tray.IsShown());
    tray.Remove(); // removing an absent icon is harmless
    EXPECT_FALSE(tray.IsShown());
}

} // namespace
} // namespace ivok
