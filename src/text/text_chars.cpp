// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_chars.h"

#include "widget_text.h"

namespace ivok {

// Turns bytes into the characters they show, through a table that is built on the first call and
// shared afterwards. Decode depends on each byte having exactly one entry, so text and bytes have
// equal lengths.
const std::array<QChar, 256>& CharTable() {
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> chars{};
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const QString one = ToQString(std::string_view(&c, 1));
            // A byte that converts to nothing falls back to the character with its own number, so
            // no entry is left unset.
            chars[static_cast<std::size_t>(byte)] = one.isEmpty() ? QChar(byte) : one.front();
        }
        return chars;
    }();
    return table;
}

QString Decode(std::string_view bytes) {
    const std::array<QChar, 256>& table = CharTable();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        *out++ = table[static_cast<unsigned char>(c)];
    }
    return text;
}

} // namespace ivok
