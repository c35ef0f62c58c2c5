// SPDX-License-Identifier: GPL-2.0-or-later
// The lines a full text window dropped to make room, oldest first, in one buffer: a trim drops
// thousands of lines at once, and one buffer costs one allocation where a string each would
// cost thousands. The window hands them back from the append that dropped them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

class TDroppedLines {
public:
    void Add(std::string_view line) {
        Text.append(line);
        Ends.push_back(static_cast<std::uint32_t>(Text.size()));
    }
    bool Empty() const { return Ends.empty(); }
    std::size_t Count() const { return Ends.size(); }
    std::string_view Line(std::size_t line) const {
        const std::size_t begin = line == 0 ? 0 : Ends[line - 1];
        return std::string_view(Text).substr(begin, Ends[line] - begin);
    }
    // Every line as a string of its own (tests, and a window that keeps them readable).
    std::vector<std::string> Copies() const {
        std::vector<std::string> lines;
        lines.reserve(Ends.size());
        for (std::size_t line = 0; line < Ends.size(); ++line) {
            lines.emplace_back(Line(line));
        }
        return lines;
    }

private:
    std::string Text;                // every line's bytes, one after the other
    std::vector<std::uint32_t> Ends; // where each line ends in Text
};

} // namespace ivok
