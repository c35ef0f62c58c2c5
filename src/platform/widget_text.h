// SPDX-License-Identifier: GPL-2.0-or-later
// Conversions at the widget edge: texts inside the program are Windows-1252 bytes, widgets
// speak QString; colours are stored as 0x00BBGGRR.
#pragma once

#include "settings.h"

#include <QColor>
#include <QString>
#include <string>
#include <string_view>

namespace ivok {

QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);
QColor ToQColor(TColor color);

} // namespace ivok
