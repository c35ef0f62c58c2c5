// SPDX-License-Identifier: GPL-2.0-or-later
#include "sim_clock.h"

#include <chrono>
#include <ctime>

namespace qelsim {

// Answers from a counter in virtual mode and from system clocks otherwise. Elapsed time uses the
// steady clock, which ignores changes to the system time, so its values can't be compared with a
// time of day.
std::int64_t SimClock::now() const {
    if (virtual_) {
        return virtualNow_;
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t SimClock::secondsOfDay() const {
    if (virtual_) {
        return virtualNow_ % 86400;
    }
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

} // namespace qelsim
