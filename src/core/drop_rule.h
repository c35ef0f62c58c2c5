// SPDX-License-Identifier: GPL-2.0-or-later
// Keeping a text window within its capacity. When new text would take the window past it, the
// oldest lines go until a further eighth of the capacity is free, so a full window trims rarely
// and in bulk instead of at every new line. The last line always stays. Every window that
// trims (the conversation, the away messages) and the core that logs what they drop follow
// this one rule, so they agree on every line that goes.
#pragma once

#include <cstddef>

namespace ivok {

// The most characters a text window holds, a break between two lines counting as one.
inline constexpr std::size_t kTextCapacity = 1048575;

struct TDropRule {
    std::size_t Capacity = kTextCapacity;
    // What a trim frees beyond the room the new text needs.
    std::size_t Room = kTextCapacity / 8;

    // The rule of a window of `capacity` characters (at least 1).
    static constexpr TDropRule ForCapacity(std::size_t capacity) {
        capacity = capacity > 0 ? capacity : 1;
        return TDropRule{capacity, capacity / 8};
    }

    // How many of the oldest lines go before `incoming` more characters come: the window holds
    // `length` characters in `lineCount` lines, and `lineLength(i)` gives the characters of
    // line i without its break.
    template <class LineLength>
    std::size_t LinesToDrop(std::size_t length, std::size_t incoming, std::size_t lineCount,
                            LineLength lineLength) const {
        if (length + incoming <= Capacity) {
            return 0;
        }
        const std::size_t target = Capacity > Room + incoming ? Capacity - Room - incoming : 0;
        std::size_t remaining = length;
        std::size_t removed = 0;
        while (remaining > target && removed + 1 < lineCount) {
            remaining -= lineLength(removed) + 1;
            ++removed;
        }
        return removed;
    }
};

} // namespace ivok
