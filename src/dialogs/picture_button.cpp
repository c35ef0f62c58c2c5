// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_button.h"

#include <QToolButton>

namespace ivok {

// Makes a flat tool button with an icon from the parent's style, so the parent must not be null,
// and a focus policy that takes clicks as well as the Tab key.
QToolButton* PictureButton(QStyle::StandardPixmap picture, const char* hint, const char* objectName,
                           QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoRaise(true);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolTip(QString::fromLatin1(hint));
    button->setAccessibleName(QString::fromLatin1(hint));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace ivok
