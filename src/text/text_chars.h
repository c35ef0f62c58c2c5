// SPDX-License-Identifier: GPL-2.0-or-later
// The characters of the text window's bytes: every Windows-1252 byte shows as one character.
#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <string_view>

namespace ivok {

// Every byte as the character it shows.
const std::array<QChar, 256>& CharTable();
// `bytes` as the characters they show, one for each byte.
QString Decode(std::string_view bytes);

} // namespace ivok
