// SPDX-License-Identifier: GPL-2.0-or-later
// How often the find bar searches while the user types: never more than once per interval. The
// first change after a quiet interval searches at once; changes within the interval wait until
// it has passed, and then one search takes the text as it is by then.
#pragma once

#include <cstdint>

namespace ivok {

class TSearchPacer {
public:
    static constexpr std::int64_t kIntervalMs = 100;

    // The text changed at `nowMs`: how long to wait before searching (0: search now). A wait
    // already running covers this change too.
    std::int64_t Changed(std::int64_t nowMs) const;
    // A search ran at `nowMs`.
    void Searched(std::int64_t nowMs) { LastSearch = nowMs; }
    // Forgets the last search (the bar was closed).
    void Reset() { LastSearch = kNever; }

private:
    static constexpr std::int64_t kNever = INT64_MIN / 2;
    std::int64_t LastSearch = kNever;
};

} // namespace ivok
