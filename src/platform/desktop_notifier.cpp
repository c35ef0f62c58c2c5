// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QVariantMap>

namespace ivok {

// Sends notifications as D-Bus calls and reports clicks on them. Notify counts the call as waiting
// and returns at once; a watcher later gives the caller the bubble's id, or 0. Clicks come
// separately as a signal carrying an id, which the receiver must compare with the ids it was
// given, since the signal may concern another program's bubble.
TDesktopNotifier::TDesktopNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent), Bus(std::move(bus)) {
    if (Bus.isConnected()) {
        // From whichever connection owns the service name now.
        Bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(OnActionInvoked(uint, QString)));
    }
}

void TDesktopNotifier::Notify(const TNotification& notification, TAnswer answer) {
    if (!Bus.isConnected()) {
        // No session bus at all: answered as a failure, later, like any other answer.
        QTimer::singleShot(0, this, [answer = std::move(answer)] { answer(0); });
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints = {
        {QStringLiteral("category"), QStringLiteral("im.received")},
        {QStringLiteral("desktop-entry"), QString::fromLatin1(kDesktopEntry)},
    };
    // D-Bus matches arguments by order and exact type, hence the explicit qint32; its -1 leaves
    // the display time to the service. The actions are pairs of key and label.
    call << QString::fromLatin1(kAppName) << notification.ReplacesId << QString()
         << notification.Summary << notification.Body.toHtmlEscaped()
         << QStringList{QStringLiteral("default"), QStringLiteral("Tell")} << hints << qint32{-1};
    ++Waiting;
    // The watcher is a child of this object, so destroying the notifier drops the answers still
    // due.
    auto* watcher = new QDBusPendingCallWatcher(Bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, answer = std::move(answer)](QDBusPendingCallWatcher* done) {
                // Counted off before the callback, so that Pending() is right inside it.
                --Waiting;
                const QDBusPendingReply<quint32> reply = *done;
                done->deleteLater();
                answer(reply.isError() ? 0 : reply.value());
            });
}

void TDesktopNotifier::OnActionInvoked(uint id, const QString& action) {
    if (action == QLatin1String("default")) {
        emit Clicked(id);
    }
}

} // namespace ivok
