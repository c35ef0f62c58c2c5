// SPDX-License-Identifier: GPL-2.0-or-later
#include "window_text.h"

#include <algorithm>

namespace ivok {

// Keeps the window's text as one string without its line breaks, beside a list of line starts that
// holds at least one entry. Both Append and Insert run through Add, which asks the drop rule how
// many old lines must go, hands them out, cuts them off the front and then splits the new text
// into lines. Clear sets up the single empty line the other methods count on.
TWindowText::TWindowText() {
    Clear();
}

std::string_view TWindowText::Line(std::size_t line) const {
    const std::size_t begin = Starts[line];
    // The last line has no successor, so it ends where Text does. With "abcd" and starts 0 and 3,
    // the lines are "abc" and "d".
    const std::size_t end = line + 1 < Starts.size() ? Starts[line + 1] : Text.size();
    return std::string_view(Text).substr(begin, end - begin);
}

void TWindowText::Append(std::string_view text, const TDropped& dropped) {
    Add(text, true, dropped);
}

void TWindowText::Insert(std::string_view text, const TDropped& dropped) {
    Add(text, false, dropped);
}

std::vector<std::string> TWindowText::Append(std::string_view text) {
    std::vector<std::string> lines;
    Add(text, true, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::string> TWindowText::Insert(std::string_view text) {
    std::vector<std::string> lines;
    Add(text, false, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

void TWindowText::Clear() {
    Text.clear();
    Text.shrink_to_fit();
    Starts.assign(1, 0);
    Starts.shrink_to_fit();
}

void TWindowText::Add(std::string_view text, bool newLine, const TDropped& dropped) {
    // The room is made for the whole text, its breaks included, before any of it goes in.
    const std::size_t drop =
        Rule.LinesToDrop(CharacterCount(), text.size() + (newLine ? 1 : 0), Starts.size(),
                         [this](std::size_t line) { return Line(line).size(); });
    if (drop > 0) {
        for (std::size_t line = 0; line < drop; ++line) {
            // The view points into Text and holds only until the erase below, so a receiver that
            // keeps the line must copy it.
            dropped(Line(line));
        }
        // Starts of 0, 3 and 5 with one line dropped give a shift of 3 and become 0 and 2.
        const std::uint32_t shift = Starts[drop];
        Text.erase(0, shift);
        Starts.erase(Starts.begin(), Starts.begin() + static_cast<std::ptrdiff_t>(drop));
        for (std::uint32_t& start : Starts) {
            start -= shift;
        }
    }
    bool first = true;
    for (;;) {
        // Two memchr scans: find_first_of would ask memchr of the two breaks for every byte.
        const std::size_t end = std::min(text.find('\r'), text.find('\n'));
        // An inserted first piece joins the last line; every later piece follows a break and
        // starts its own.
        if (!first || newLine) {
            Starts.push_back(static_cast<std::uint32_t>(Text.size()));
        }
        Text.append(text.substr(0, end));
        first = false;
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

} // namespace ivok
