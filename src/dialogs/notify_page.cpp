// SPDX-License-Identifier: GPL-2.0-or-later
#include "notify_page.h"

#include "dialog_follower.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ivok {

namespace {

// Keeps the page's check boxes and spin box in step with the settings file. Load reads the notify
// and presence records and hands them to Fill; Save writes back what TakenNotify and TakenPresence
// read from the widgets. Between the two the widgets hold the values, with no other copy in the
// page. The constructor hands Load and Save to FollowOptionsDialog last, once the widgets they use
// exist.
QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption,
                     const QString& spoken) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(spoken);
    return box;
}

} // namespace

TNotifyPage::TNotifyPage(TSettings settings, QWidget* parent)
    : QWidget(parent), SettingsFile(std::move(settings)) {
    setObjectName(QStringLiteral("Notifications"));

    // The & marks the shortcut letter, so the spoken name is given apart, without it.
    NotifyTells = MakeCheck(this, "NotifyTells", QStringLiteral("Notify of &tells"),
                            QStringLiteral("Notify of tells"));
    NotifyMentions =
        MakeCheck(this, "NotifyMentions", QStringLiteral("Notify of lines that &name me"),
                  QStringLiteral("Notify of lines that name me"));
    SortBySpoken = MakeCheck(this, "SortBySpoken", QStringLiteral("Sort users by last s&poken"),
                             QStringLiteral("Sort users by last spoken"));
    IdleAway = MakeCheck(this, "IdleAway", QStringLiteral("Go &away when idle"),
                         QStringLiteral("Go away when idle"));
    IdleMinutes = new QSpinBox(this);
    IdleMinutes->setObjectName(QStringLiteral("IdleMinutes"));
    // The range also bounds what Fill sets: a stored 0 is shown as 1, and Save then writes 1.
    IdleMinutes->setRange(1, kIdleMinutesMax);
    IdleMinutes->setAccessibleName(QStringLiteral("Minutes idle"));
    auto* minutesLabel = new QLabel(QStringLiteral("&Minutes idle :"), this);
    minutesLabel->setBuddy(IdleMinutes);
    connect(IdleAway, &QCheckBox::toggled, IdleMinutes, &QWidget::setEnabled);

    auto* form = new QFormLayout;
    form->addRow(minutesLabel, IdleMinutes);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NotifyTells);
    layout->addWidget(NotifyMentions);
    layout->addWidget(SortBySpoken);
    layout->addWidget(IdleAway);
    layout->addLayout(form);
    layout->addStretch(1);

    FollowOptionsDialog(
        *this, [this] { Load(); }, [this] { Save(); });
}

void TNotifyPage::Fill(const TNotifyParam& notify, const TPresenceParam& presence) {
    NotifyTells->setChecked(notify.Tells);
    NotifyMentions->setChecked(notify.Mentions);
    SortBySpoken->setChecked(presence.SortBySpoken);
    IdleAway->setChecked(presence.IdleAway);
    IdleMinutes->setValue(presence.IdleMinutes);
    // The toggled signal comes only with a change. When the box is off and stays off,
    // setChecked(false) emits nothing, and the spin box, enabled when built, would stay enabled
    // without this line.
    IdleMinutes->setEnabled(presence.IdleAway);
}

TNotifyParam TNotifyPage::TakenNotify() const {
    return {NotifyTells->isChecked(), NotifyMentions->isChecked()};
}

TPresenceParam TNotifyPage::TakenPresence() const {
    return {SortBySpoken->isChecked(), IdleAway->isChecked(), IdleMinutes->value()};
}

void TNotifyPage::Load() {
    TNotifyParam notify;
    ReadNotifyParam(SettingsFile, notify);
    TPresenceParam presence;
    ReadPresenceParam(SettingsFile, presence);
    Fill(notify, presence);
}

void TNotifyPage::Save() const {
    WriteNotifyParam(SettingsFile, TakenNotify());
    WritePresenceParam(SettingsFile, TakenPresence());
}

} // namespace ivok
