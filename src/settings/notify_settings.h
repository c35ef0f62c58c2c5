// SPDX-License-Identifier: GPL-2.0-or-later
// The preferences of the features that keep the user in touch while IVOK is out of sight:
// desktop notifications ([Notifications]), and the users pane's order and going away when idle
// ([Presence]). Both sections are new, so older copies of the program never read them; a file
// without them gives notifications of tells and of lines that name the user, and nothing else.
#pragma once

#include "settings.h"

namespace ivok {

struct TNotifyParam {
    bool Tells = true;    // private lines to the user: tells, questions, replies
    bool Mentions = true; // other users' talk that names the user
    bool operator==(const TNotifyParam&) const = default;
};

inline constexpr int kIdleMinutesDefault = 15;
inline constexpr int kIdleMinutesMax = 1440;

struct TPresenceParam {
    bool SortBySpoken = false; // the users pane lists the latest speaker first
    bool IdleAway = false;     // go away after IdleMinutes without a key or a pointer event
    int IdleMinutes = kIdleMinutesDefault;
    bool operator==(const TPresenceParam&) const = default;
};

inline constexpr const char* kNotifySection = "Notifications";
inline constexpr const char* kPresenceSection = "Presence";

// [Notifications] Tells=yes|no, Mentions=yes|no.
void ReadNotifyParam(const TSettings& settings, TNotifyParam& param);
void WriteNotifyParam(const TSettings& settings, const TNotifyParam& param);
// [Presence] SortBySpoken=yes|no, IdleAway=yes|no, IdleMinutes=1..1440 (anything else: 15).
void ReadPresenceParam(const TSettings& settings, TPresenceParam& param);
void WritePresenceParam(const TSettings& settings, const TPresenceParam& param);

} // namespace ivok
