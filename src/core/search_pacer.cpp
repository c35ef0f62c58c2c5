// SPDX-License-Identifier: GPL-2.0-or-later
#include "search_pacer.h"

#include <algorithm>

namespace ivok {

// Counts from the last search: searched at 1000, changed at 1040, wait 60.
std::int64_t TSearchPacer::Changed(std::int64_t nowMs) const {
    return std::max<std::int64_t>(0, LastSearch + kIntervalMs - nowMs);
}

} // namespace ivok
