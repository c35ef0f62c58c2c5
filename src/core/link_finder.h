// SPDX-License-Identifier: GPL-2.0-or-later
// The web addresses in a line of text: http and https only. An address ends at white space,
// before trailing punctuation (". , ; : ! ?") and before a ")" or "]" that it did not open, so
// a sentence's full stop or a bracket round the address stays out, while the balanced brackets
// of an address such as https://en.wikipedia.org/wiki/Tree_(set_theory) stay in.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ivok {

struct TLinkSpan {
    std::size_t Start = 0; // byte offset in the line
    std::size_t Length = 0;
    bool operator==(const TLinkSpan&) const = default;
};

std::vector<TLinkSpan> FindLinks(std::string_view line);

// The link that holds byte `at` of the line, if any.
const TLinkSpan* LinkAt(const std::vector<TLinkSpan>& links, std::size_t at);

} // namespace ivok
