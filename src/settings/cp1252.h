// SPDX-License-Identifier: GPL-2.0-or-later
// Windows-1252 <-> UTF-8. Inside the program every text is Windows-1252 bytes; files and widgets
// speak UTF-8 (or UTF-16) and convert at their edge with these.
#pragma once

#include <string>
#include <string_view>

namespace ivok {

bool IsValidUtf8(std::string_view bytes);

// Every byte maps to one character; the five bytes Windows-1252 leaves undefined map to the
// C1 control of the same number, so no byte is ever lost.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Characters Windows-1252 cannot hold become '?'. Invalid UTF-8 sequences are taken byte by
// byte as Windows-1252.
std::string Utf8ToCp1252(std::string_view utf8);

// The Unicode code point of one Windows-1252 byte, and back (-1 when it has none).
char32_t Cp1252ToUnicode(unsigned char byte);
int UnicodeToCp1252(char32_t codePoint);

} // namespace ivok
