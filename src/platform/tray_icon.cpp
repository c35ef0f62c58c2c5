#include "tray_icon.h"

#include <QApplication>
#include <QStyle>

namespace ivok {

namespace {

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

TTrayIcon::TTrayIcon(const QIcon& icon, QObject* parent) : QObject(parent), Tray(this) {
    Tray.setIcon(UsableIcon(icon));
    Tray.setToolTip(QString::fromLatin1(kTip));
    connect(&Tray, &QSystemTrayIcon::activated, this, &TTrayIcon::OnActivated);
}

bool TTrayIcon::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TTrayIcon::Add() {
    if (!Available()) {
        return false;
    }
    Tray.show();
    return true;
}

void TTrayIcon::Remove() {
    Tray.hide();
}

bool TTrayIcon::IsShown() const {
    return Tray.isVisible();
}

QString TTrayIcon::ToolTip() const {
    return Tray.toolTip();
}

QIcon TTrayIcon::Icon() const {
    return Tray.icon();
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
