// SPDX-License-Identifier: GPL-2.0-or-later
// The window's desktop notifications: the lines the core's rules choose, one bubble per sender
// kept through the notification service's answers, a click on a bubble handed back as the
// sender to tell, and the tray icon's message where no service answers.
#pragma once

#include "desktop_notifier.h"
#include "notify_policy.h"

#include <QObject>
#include <functional>
#include <string>
#include <string_view>

namespace ivok {

class TTrayIcon;

class TNotifications : public QObject {
    Q_OBJECT
public:
    // The bus is joined at the first notification, not at start-up.
    explicit TNotifications(TTrayIcon* tray, QObject* parent = nullptr);

    TNotifyParam Prefs;
    // A bubble was clicked: the user wants to tell its sender.
    std::function<void(const std::string& sender)> OnClicked;

    // A shown line (Windows-1252); `attending`: the user is at the main window.
    void Line(std::string_view line, TextCategory category, bool attending);
    // The user is back at the window: the counts start again.
    void Reset() { Bubbles.Reset(); }
    // Made at the first call (with the session bus when none was given).
    TDesktopNotifier& Notifier();
    void UseNotifier(TDesktopNotifier* notifier);

private:
    void Call(const TBubbleCall& call);
    TNotifyBubbles Bubbles;
    TDesktopNotifier* Sender = nullptr;
    TTrayIcon* Tray;
};

} // namespace ivok
