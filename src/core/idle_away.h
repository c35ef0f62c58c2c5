// SPDX-License-Identifier: GPL-2.0-or-later
// Going away by itself: after some minutes without a key or a pointer event in the program the
// client sends the away command, as Escape does, and on the next key comes back. An away the
// user set by hand is never undone here, and nothing is sent while the user is at the window
// with a line half typed. The clock is seconds the caller gives.
#pragma once

#include <cstdint>
#include <string_view>

namespace ivok {

inline constexpr std::string_view kAwayOnCommand = "set away on\r\n";
inline constexpr std::string_view kAwayOffCommand = "set away off\r\n";

enum class TIdleStep {
    Nothing,
    GoAway,   // send kAwayOnCommand
    ComeBack, // send kAwayOffCommand
};

struct TIdleMoment {
    std::int64_t Now = 0;
    bool LoggedIn = false;
    bool Away = false;      // the server's away mark
    bool Attending = false; // the main window is the active window
    bool Typing = false;    // the input line holds text
};

class TIdleAway {
public:
    // Off until configured; `minutes` at least 1.
    void Configure(bool enabled, int minutes, std::int64_t now);
    // The timer's look at the clock.
    TIdleStep Tick(const TIdleMoment& moment);
    // A key (`key`) or pointer event at `now`; `away`: the server's away mark.
    TIdleStep Input(std::int64_t now, bool key, bool away);
    // The away now in force is this class's doing.
    bool WentAway() const { return Ours; }

private:
    bool Enabled = false;
    std::int64_t Seconds = 15 * 60;
    std::int64_t LastInput = 0;
    bool Ours = false;
    bool Confirmed = false; // the server has said away since this class sent it
};

} // namespace ivok
