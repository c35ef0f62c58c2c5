// SPDX-License-Identifier: GPL-2.0-or-later
// What the core last told the view, so it tells a change once: the enabled state of each
// control, and whether the users window is owed its rows (given once at the end of a turn of
// the core however many lines changed them).
#pragma once

#include "view.h"

#include <array>
#include <cstddef>

namespace ivok {

class TViewTold {
public:
    // True when `enabled` is news to the view (it is remembered as told).
    bool EnabledChanges(TControl control, bool enabled) {
        signed char& told = Enabled[static_cast<std::size_t>(control)];
        if (told == static_cast<signed char>(enabled)) {
            return false;
        }
        told = static_cast<signed char>(enabled);
        return true;
    }
    void UsersDue() { UsersOwed = true; }
    // True once after UsersDue: the rows are to be given now.
    bool TakeUsersDue() {
        const bool owed = UsersOwed;
        UsersOwed = false;
        return owed;
    }

private:
    std::array<signed char, 4> Enabled{-1, -1, -1, -1}; // -1: nothing told yet
    bool UsersOwed = false;
};

} // namespace ivok
