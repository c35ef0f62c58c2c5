// SPDX-License-Identifier: GPL-2.0-or-later
#include "idle_away.h"

#include <algorithm>

namespace ivok {

void TIdleAway::Configure(bool enabled, int minutes, std::int64_t now) {
    Enabled = enabled;
    Seconds = std::int64_t{std::max(minutes, 1)} * 60;
    LastInput = now;
    if (!enabled) {
        Ours = false;
        Confirmed = false;
    }
}

TIdleStep TIdleAway::Tick(const TIdleMoment& moment) {
    if (!Enabled || !moment.LoggedIn) {
        return TIdleStep::Nothing;
    }
    if (Ours && moment.Away) {
        Confirmed = true;
    } else if (Ours && Confirmed) {
        // Back by other means (by hand, or a new connection): the next idle spell counts again.
        Ours = false;
        Confirmed = false;
        LastInput = moment.Now;
    }
    if (moment.Away || Ours) {
        // Away already, by hand or by this class (waiting for the server to say so).
        return TIdleStep::Nothing;
    }
    if (moment.Now - LastInput < Seconds || (moment.Attending && moment.Typing)) {
        return TIdleStep::Nothing;
    }
    Ours = true;
    return TIdleStep::GoAway;
}

TIdleStep TIdleAway::Input(std::int64_t now, bool key, bool away) {
    LastInput = now;
    if (!key || !Ours) {
        return TIdleStep::Nothing;
    }
    Ours = false;
    Confirmed = false;
    // The user may have come back by hand already.
    return away ? TIdleStep::ComeBack : TIdleStep::Nothing;
}

} // namespace ivok
