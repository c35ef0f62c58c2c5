// SPDX-License-Identifier: GPL-2.0-or-later
// The text category of a received line, and the two names a line can reveal.
#pragma once

#include "settings.h"

#include <string>
#include <string_view>

namespace ivok {

// Own login and last tell partner keep at most this many characters.
inline constexpr std::size_t kCapturedNameMax = 9;

// Classifies one cleaned line (normally ending with CR). The welcome line replaces
// `ownLogin`; the server's confirmation of an outgoing tell, ask or reply replaces
// `lastTellPartner`.
TextCategory ClassifyLine(std::string_view line, std::string& ownLogin,
                          std::string& lastTellPartner);

} // namespace ivok
