// SPDX-License-Identifier: GPL-2.0-or-later
#include "link_finder.h"

#include "word_match.h"

#include <algorithm>

namespace ivok {

namespace {

// The scheme at `at` ("http://" or "https://", any case); its length, 0 when none.
std::size_t SchemeAt(std::string_view line, std::size_t at) {
    static constexpr std::string_view kSchemes[] = {"https://", "http://"};
    for (const std::string_view scheme : kSchemes) {
        if (line.size() - at >= scheme.size()) {
            bool same = true;
            for (std::size_t i = 0; i < scheme.size() && same; ++i) {
                same = FoldByte(static_cast<unsigned char>(line[at + i])) ==
                       static_cast<unsigned char>(scheme[i]);
            }
            if (same) {
                return scheme.size();
            }
        }
    }
    return 0;
}

// Bytes that never belong to an address: white space, controls, and the quotes and angle
// brackets that usually wrap one.
bool EndsAddress(unsigned char c) {
    return c <= ' ' || c == 0x7F || c == '"' || c == '<' || c == '>';
}

bool IsTrailingPunctuation(char c) {
    return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?';
}

// Drops what trails the address: punctuation, and closing brackets it did not open.
std::size_t TrimmedEnd(std::string_view line, std::size_t start, std::size_t end) {
    while (end > start) {
        const char last = line[end - 1];
        if (IsTrailingPunctuation(last)) {
            --end;
            continue;
        }
        if (last == ')' || last == ']') {
            const char open = last == ')' ? '(' : '[';
            const std::string_view link = line.substr(start, end - start);
            const auto opened = std::count(link.begin(), link.end(), open);
            const auto closed = std::count(link.begin(), link.end(), last);
            if (closed > opened) {
                --end;
                continue;
            }
        }
        break;
    }
    return end;
}

} // namespace

std::vector<TLinkSpan> FindLinks(std::string_view line) {
    std::vector<TLinkSpan> links;
    std::size_t at = 0;
    while (true) {
        const std::size_t h = std::min(line.find('h', at), line.find('H', at));
        if (h == std::string_view::npos) {
            break;
        }
        const std::size_t scheme = SchemeAt(line, h);
        // "xhttp://" is no address of ours.
        if (scheme == 0 || (h > 0 && IsWordByte(static_cast<unsigned char>(line[h - 1])))) {
            at = h + 1;
            continue;
        }
        std::size_t end = h + scheme;
        while (end < line.size() && !EndsAddress(static_cast<unsigned char>(line[end]))) {
            ++end;
        }
        const std::size_t trimmed = TrimmedEnd(line, h, end);
        // Something must follow the scheme.
        if (trimmed > h + scheme && line[h + scheme] != '/') {
            links.push_back({h, trimmed - h});
        }
        at = std::max(end, h + 1);
    }
    return links;
}

const TLinkSpan* LinkAt(const std::vector<TLinkSpan>& links, std::size_t at) {
    for (const TLinkSpan& link : links) {
        if (at >= link.Start && at < link.Start + link.Length) {
            return &link;
        }
    }
    return nullptr;
}

} // namespace ivok
