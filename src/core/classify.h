// SPDX-License-Identifier: GPL-2.0-or-later
// The text category of a received line, and the two names a line can reveal.
#pragma once

#include "settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace ivok {

// Own login and last tell partner keep at most this many characters.
inline constexpr std::size_t kCapturedNameMax = 9;

struct TClassified {
    TextCategory Category = tcDefault;
    // The server's confirmation of an outgoing tell, ask or reply names the new tell partner.
    std::optional<std::string> TellPartner;
};

// Classifies one cleaned line (normally ending with CR). The welcome line replaces
// `ownLogin`.
TClassified ClassifyLine(std::string_view line, std::string& ownLogin);

} // namespace ivok
