// SPDX-License-Identifier: GPL-2.0-or-later
// Parameterised test names stay plain ASCII.
#pragma once

#include <string>

namespace ivok::test {

// Bytes outside printable ASCII are shown as \xNN, inside double quotes.
inline std::string Printable(const std::string& bytes) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "\"";
    for (const unsigned char b : bytes) {
        if (b < 0x20 || b >= 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += static_cast<char>(b);
        }
    }
    return out + "\"";
}

} // namespace ivok::test
