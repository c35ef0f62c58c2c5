// SPDX-License-Identifier: GPL-2.0-or-later
#include "tray_icon.h"

#include <QApplication>
#include <QStyle>

namespace ivok {

namespace {

// Shows, hides and reports on one system tray icon, and turns a plain click on it into the
// LeftButtonDown signal. The picture is settled at construction, while the tray object is made by
// the first successful Add() and then kept, so Remove() merely hides it and a later Add() shows it
// again. Messages go out only while the icon is visible.
QIcon UsableIcon(const QIcon& icon) {
    if (!icon.isNull()) {
        return icon;
    }
    if (!QApplication::windowIcon().isNull()) {
        return QApplication::windowIcon();
    }
    return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
}

} // namespace

TTrayIcon::TTrayIcon(const QIcon& icon, QObject* parent)
    : QObject(parent), Picture(UsableIcon(icon)) {}

TTrayIcon::~TTrayIcon() = default;

bool TTrayIcon::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TTrayIcon::Add() {
    // Asked on each call, so an Add that fails now can succeed later once a tray has appeared.
    if (!Available()) {
        return false;
    }
    // Tip and signal are set up only when the object is made; connecting on each Add would emit
    // LeftButtonDown several times for one click.
    if (!Tray) {
        Tray = std::make_unique<QSystemTrayIcon>(Picture);
        Tray->setToolTip(ToolTip());
        connect(Tray.get(), &QSystemTrayIcon::activated, this, &TTrayIcon::OnActivated);
    }
    Tray->show();
    return true;
}

void TTrayIcon::Remove() {
    if (Tray) {
        Tray->hide();
    }
}

bool TTrayIcon::IsShown() const {
    return Tray && Tray->isVisible();
}

bool TTrayIcon::ShowMessage(const QString& title, const QString& text) {
    // IsShown also covers the time before the first Add, when Tray is still null.
    if (!IsShown()) {
        return false;
    }
    Tray->showMessage(title, text, QSystemTrayIcon::Information);
    return true;
}

QString TTrayIcon::ToolTip() const {
    return QString::fromLatin1(kProgramTitle);
}

QIcon TTrayIcon::Icon() const {
    return Picture;
}

bool TTrayIcon::IsRestoreClick(QSystemTrayIcon::ActivationReason reason) {
    return reason == QSystemTrayIcon::Trigger;
}

void TTrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    if (IsRestoreClick(reason)) {
        emit LeftButtonDown();
    }
}

} // namespace ivok
