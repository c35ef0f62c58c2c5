// SPDX-License-Identifier: GPL-2.0-or-later
// The value forms of the settings file: how flags, modes, rectangles, colours, looks, lists,
// buttons and the keepalive are read from and written to their text.
#pragma once

#include "settings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ivok::forms {

bool ParseFlag(std::string_view text);
const char* FormatFlag(bool value);

// The decimal integer at the start: leading white space and a sign allowed; no digits give 0.
std::int32_t LeadingInt(std::string_view text);

// Left, top, width, height; numbers missing at the end leave their fields as they were.
void ParseRect(std::string_view text, TRect32& rect);
std::string FormatRect(const TRect32& rect);

// A hexadecimal number at the start, with or without 0x; false (colour untouched) when none.
bool ParseColour(std::string_view text, TColor& colour);

void ParseBackground(std::string_view text, TColor& background, TColor& away);
std::string FormatBackground(TColor background, TColor away);

NameList ParseList(std::string_view text);
std::string FormatList(const NameList& items);

void ParseKeepAlive(std::string_view text, std::int32_t& minutes, std::string& command);
std::string FormatKeepAlive(std::int32_t minutes, std::string_view command);

} // namespace ivok::forms
