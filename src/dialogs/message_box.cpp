// SPDX-License-Identifier: GPL-2.0-or-later
#include "message_box.h"

#include "accessible_names.h"
#include "widget_text.h"

#include <QMessageBox>
#include <QPushButton>

namespace ivok {

namespace {

QMessageBox::Icon BoxIcon(TMsgIcon icon) {
    switch (icon) {
    case TMsgIcon::Error:
        return QMessageBox::Critical;
    case TMsgIcon::Warning:
        return QMessageBox::Warning;
    case TMsgIcon::Information:
        return QMessageBox::Information;
    case TMsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

TMsgResult ShowMessageBox(QWidget* parent, const TMessage& message) {
    QMessageBox box(parent);
    box.setWindowTitle(ToQString(message.Title));
    box.setText(ToQString(message.Text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(BoxIcon(message.Icon));
    NameBoxIcon(box);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QPushButton* cancel = nullptr;
    if (message.Buttons == TMsgButtons::OkCancel) {
        cancel = box.addButton(QMessageBox::Cancel);
        box.setEscapeButton(cancel);
    } else {
        box.setEscapeButton(ok);
    }
    box.setDefaultButton(message.DefaultButton == TMsgResult::Cancel && cancel != nullptr ? cancel
                                                                                          : ok);
    box.exec();
    if (box.clickedButton() == ok) {
        return TMsgResult::Ok;
    }
    return cancel != nullptr ? TMsgResult::Cancel : TMsgResult::Ok;
}

void ShowStandardError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), text,
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    NameBoxIcon(box);
    box.exec();
}

} // namespace ivok
