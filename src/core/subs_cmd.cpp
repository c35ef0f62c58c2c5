// SPDX-License-Identifier: GPL-2.0-or-later
#include "subs_cmd.h"

namespace ivok {

namespace {

// Replaces every occurrence, left to right. Text put in is never searched again, so a login
// that itself holds "$LOGIN" cannot make the expansion run forever.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) {
            out.append(text.substr(pos));
            return out;
        }
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
}

} // namespace

std::string SubsCmd(std::string_view text, std::string_view ownLogin) {
    std::string lf = ReplaceAll(text, "\\n", "\n");
    std::string cr = ReplaceAll(lf, "\\r", "\r");
    return ReplaceAll(cr, "$LOGIN", ownLogin);
}

} // namespace ivok
