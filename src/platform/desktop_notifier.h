// SPDX-License-Identifier: GPL-2.0-or-later
// Desktop notifications through the freedesktop notification service on the session bus. Every
// call is asynchronous: a slow, dead or missing service never holds the event loop, it only
// answers late (or with an error) through the callback.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

namespace ivok {

struct TNotification {
    QString Summary;
    QString Body; // plain text; escaped here, since services may read it as markup
    quint32 ReplacesId = 0;
};

class TDesktopNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kInterface = "org.freedesktop.Notifications";
    static constexpr const char* kAppName = "IVOK";
    static constexpr const char* kDesktopEntry = "ivok";
    // A call unanswered this long counts as failed, so a dead service cannot hold a bubble's
    // updates for ever.
    static constexpr int kCallTimeoutMs = 10000;

    explicit TDesktopNotifier(QDBusConnection bus, QObject* parent = nullptr);

    // The answer: the bubble's id, or 0 when the call failed (no service on the bus, an
    // error, no answer in time).
    using TAnswer = std::function<void(quint32 id)>;
    void Notify(const TNotification& notification, TAnswer answer);
    // Calls sent and not yet answered.
    int Pending() const { return Waiting; }

signals:
    // The bubble with this id was clicked (its default action).
    void Clicked(quint32 id);

private slots:
    void OnActionInvoked(uint id, const QString& action);

private:
    QDBusConnection Bus;
    int Waiting = 0;
};

} // namespace ivok
