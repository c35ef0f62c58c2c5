// SPDX-License-Identifier: GPL-2.0-or-later
#include "notifications.h"

#include "tray_icon.h"
#include "widget_text.h"

namespace ivok {

// Turns chosen text lines into desktop notifications. Line filters each one through ChooseNotify
// and gives it to Bubbles, and Call sends what Bubbles returns. The answer's id goes back to
// Bubbles, which may return a further call, so sending goes on from answer to answer.
TNotifications::TNotifications(TTrayIcon* tray, QObject* parent) : QObject(parent), Tray(tray) {}

TDesktopNotifier& TNotifications::Notifier() {
    if (Sender == nullptr) {
        UseNotifier(new TDesktopNotifier(QDBusConnection::sessionBus(), this));
    }
    return *Sender;
}

void TNotifications::UseNotifier(TDesktopNotifier* notifier) {
    Sender = notifier;
    // An id that Bubbles ties to no sender gives an empty name and is ignored.
    connect(Sender, &TDesktopNotifier::Clicked, this, [this](quint32 id) {
        const std::string sender = Bubbles.SenderOf(id);
        if (!sender.empty() && OnClicked) {
            OnClicked(sender);
        }
    });
}

void TNotifications::Line(std::string_view line, TextCategory category, bool attending) {
    const TNotifyLine chosen = ChooseNotify(Prefs, line, category, attending);
    if (chosen.Kind == TNotifyKind::None) {
        return;
    }
    if (auto call = Bubbles.Add(chosen.Sender, chosen.Text)) {
        Call(*call);
    }
}

void TNotifications::Call(const TBubbleCall& call) {
    TNotification notification;
    notification.Summary = ToQString(call.Summary);
    notification.Body = ToQString(call.Body);
    notification.ReplacesId = call.ReplacesId;
    // The answer may come after Call has returned, so the lambda holds copies of both values, not
    // references.
    Notifier().Notify(notification, [this, call, notification](quint32 id) {
        if (id == 0 && Tray != nullptr) {
            // No service (or none that answers): the tray's own message, where it shows.
            Tray->ShowMessage(notification.Summary, notification.Body);
        }
        // Reported even when the id is 0, so Bubbles learns of a failed request too.
        if (auto next = Bubbles.Answered(call.Sender, id)) {
            Call(*next);
        }
    });
}

} // namespace ivok
