// SPDX-License-Identifier: GPL-2.0-or-later
#include "widget_text.h"

#include "cp1252.h"

namespace ivok {

// Converts program texts to and from QString by way of UTF-8, and stored colours to QColor.
QString ToQString(std::string_view cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string FromQString(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

QColor ToQColor(TColor color) {
    // Red sits in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

} // namespace ivok
