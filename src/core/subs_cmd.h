// SPDX-License-Identifier: GPL-2.0-or-later
// Expansion of stored commands: "\n" and "\r" (backslash and letter) become LF and CR, then
// "$LOGIN" becomes the own login.
#pragma once

#include <string>
#include <string_view>

namespace ivok {

std::string SubsCmd(std::string_view text, std::string_view ownLogin);

} // namespace ivok
