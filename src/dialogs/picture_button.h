// SPDX-License-Identifier: GPL-2.0-or-later
// The small picture-only buttons of the options pages: a standard picture, and the hint as both
// the tooltip and the name assistive software reads.
#pragma once

#include <QStyle>

class QToolButton;
class QWidget;

namespace ivok {

QToolButton* PictureButton(QStyle::StandardPixmap picture, const char* hint, const char* objectName,
                           QWidget* parent);

} // namespace ivok
