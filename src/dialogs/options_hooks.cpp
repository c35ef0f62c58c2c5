// SPDX-License-Identifier: GPL-2.0-or-later
#include "options_hooks.h"

#include "accessible_names.h"
#include "widget_text.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace ivok {

namespace {

QMessageBox::Icon BoxIcon(TOptionsIcon icon) {
    switch (icon) {
    case TOptionsIcon::Question:
        return QMessageBox::Question;
    case TOptionsIcon::Error:
        return QMessageBox::Critical;
    case TOptionsIcon::None:
        return QMessageBox::NoIcon;
    case TOptionsIcon::Warning:
        break;
    }
    return QMessageBox::Warning;
}

} // namespace

TOptionsHooks DefaultOptionsHooks(QWidget* owner) {
    TOptionsHooks hooks;
    hooks.ShowMessage = [owner](const TOptionsMessage& message) {
        QMessageBox box(owner);
        box.setWindowTitle(ToQString(message.Title));
        box.setText(ToQString(message.Text));
        box.setTextFormat(Qt::PlainText);
        box.setIcon(BoxIcon(message.Icon));
        NameBoxIcon(box);
        if (!message.YesNo) {
            box.setStandardButtons(QMessageBox::Ok);
            box.exec();
            return true;
        }
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(message.DefaultNo ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    hooks.SoundCommand = [](const std::string&) {};
    hooks.SetSoundOpenCommand = [](const std::string&) {};
    hooks.MoveAllWinChanged = [](bool) {};
    hooks.Beep = [] { QApplication::beep(); };
    return hooks;
}

void RunGuarded(const TOptionsHooks& hooks, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        hooks.ShowMessage({kOptionsStandardErrorTitle, error.what(), TOptionsIcon::Error});
    }
}

} // namespace ivok
