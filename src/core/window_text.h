// SPDX-License-Identifier: GPL-2.0-or-later
// The lines a text window holds, as the core told it to show them. The window trims itself by
// the drop rule; the core follows the same rule here, so it knows which lines the window drops
// and hands them to the session log itself, and the window never calls back while it appends.
#pragma once

#include "drop_rule.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

class TWindowText {
public:
    // One empty line, as an empty window holds.
    TWindowText();

    std::size_t Capacity() const { return Rule.Capacity; }
    void SetCapacity(std::size_t capacity) { Rule = TDropRule::ForCapacity(capacity); }

    // What sees each line the window drops, oldest first, before it goes.
    using TDropped = std::function<void(std::string_view)>;
    // A line break, then `text`; a carriage return or line feed inside it breaks the line as
    // well. The oldest lines the window drops to make room go to `dropped` first.
    void Append(std::string_view text, const TDropped& dropped);
    // `text` at the end of the last line, with the same breaks and drops.
    void Insert(std::string_view text, const TDropped& dropped);
    // The same, returning the dropped lines.
    std::vector<std::string> Append(std::string_view text);
    std::vector<std::string> Insert(std::string_view text);
    // Back to one empty line.
    void Clear();

    std::size_t LineCount() const { return Starts.size(); }
    std::string_view Line(std::size_t line) const;
    // Every character, one for each break between lines included.
    std::size_t CharacterCount() const { return Text.size() + Starts.size() - 1; }

private:
    void Add(std::string_view text, bool newLine, const TDropped& dropped);

    TDropRule Rule;
    std::string Text;                  // every line's bytes, one after the other
    std::vector<std::uint32_t> Starts; // where each line begins in Text
};

} // namespace ivok
