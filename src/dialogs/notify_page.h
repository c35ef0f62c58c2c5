// SPDX-License-Identifier: GPL-2.0-or-later
// The options dialog's Notifications page: which lines make a desktop notification, the users
// pane's order, and going away when idle. It reads the [Notifications] and [Presence] sections
// each time the dialog is shown and writes them when the dialog closes with Ok.
#pragma once

#include "notify_settings.h"
#include "settings.h"

#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace ivok {

class TNotifyPage : public QWidget {
    Q_OBJECT
public:
    // `parent` is inside the options dialog: its showing and its Ok are followed from here.
    TNotifyPage(TSettings settings, QWidget* parent);

    void Fill(const TNotifyParam& notify, const TPresenceParam& presence);
    TNotifyParam TakenNotify() const;
    TPresenceParam TakenPresence() const;
    void Load();
    void Save() const;

    QCheckBox* NotifyTells = nullptr;    // "NotifyTells"
    QCheckBox* NotifyMentions = nullptr; // "NotifyMentions"
    QCheckBox* SortBySpoken = nullptr;   // "SortBySpoken"
    QCheckBox* IdleAway = nullptr;       // "IdleAway"
    QSpinBox* IdleMinutes = nullptr;     // "IdleMinutes", enabled with IdleAway

private:
    TSettings SettingsFile;
};

} // namespace ivok
