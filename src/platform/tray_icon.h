// SPDX-License-Identifier: GPL-2.0-or-later
// The notification-area icon the main window hides into: tip "IVOK <version>"; a left click asks
// for the window back. Added and removed on demand; nothing happens where no tray exists. The
// icon and tip are fixed when it is made; the system's icon object only on the first Add, since
// making it asks the desktop about its notification area, which start-up need not wait for.
#pragma once

#include "version.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

namespace ivok {

class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // A null icon is replaced by the application's icon, or a standard one.
    explicit TTrayIcon(const QIcon& icon = QIcon(), QObject* parent = nullptr);
    ~TTrayIcon() override;

    static bool Available();
    // Shows the icon. False when this system has no notification area (the icon is not shown).
    bool Add();
    // Hides the icon, whether or not it is shown.
    void Remove();
    bool IsShown() const;
    // The icon's message bubble, while the icon is shown; false (nothing shown) otherwise.
    bool ShowMessage(const QString& title, const QString& text);

    QString ToolTip() const;
    QIcon Icon() const;

    // Left-button clicks restore the window; every other activation is ignored.
    static bool IsRestoreClick(QSystemTrayIcon::ActivationReason reason);
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

signals:
    void LeftButtonDown();

private:
    QIcon Picture;
    std::unique_ptr<QSystemTrayIcon> Tray; // made by the first Add
};

} // namespace ivok
