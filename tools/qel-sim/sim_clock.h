// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace qelsim {

// The server's sense of time. The wall clock gives the local time of day for away time stamps;
// the virtual clock starts at 12:00:00 and only moves when told, so runs repeat byte for byte.
class SimClock {
public:
    explicit SimClock(bool virtualTime) : virtual_(virtualTime) {}

    // Seconds on a steady scale, for idle and on-line times.
    std::int64_t now() const;
    // Seconds since local midnight, for time stamps.
    std::int64_t secondsOfDay() const;
    // Moves the virtual clock on; the wall clock ignores it.
    void advance(std::int64_t seconds) {
        if (virtual_) {
            virtualNow_ += seconds;
        }
    }
    bool isVirtual() const { return virtual_; }

private:
    bool virtual_;
    std::int64_t virtualNow_ = 12 * 3600;
};

} // namespace qelsim
