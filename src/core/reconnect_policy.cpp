// SPDX-License-Identifier: GPL-2.0-or-later
#include "reconnect_policy.h"

#include <algorithm>
#include <cmath>

namespace ivok {

// Turns the end of a connection into either a timed wait or a full stop. Connected and LoggedIn
// record how far the current connection got; Ended weighs those records, clears them for the next
// one, and begins a wait or resets the run through Stop. Start turns the wait into an attempt,
// which must report its own end to Ended.
TReconnectPolicy::TReconnectPolicy(std::function<double()> random) : Random(std::move(random)) {}

void TReconnectPolicy::SetEnabled(bool enabled) {
    On = enabled;
    if (!On) {
        Stop();
    }
}

void TReconnectPolicy::Stop() {
    WaitingMark = false;
    Retrying = false;
    AttemptCount = 0;
    DueAt = 0;
}

void TReconnectPolicy::SessionStarted() {
    Stop();
    HasConnected = false;
    HasLoggedIn = false;
}

void TReconnectPolicy::Connected(TMillis now) {
    HasConnected = true;
    HasLoggedIn = false;
    ConnectedAt = now;
}

void TReconnectPolicy::LoggedIn(TMillis now) {
    HasLoggedIn = true;
    LoggedInAt = now;
}

TMillis TReconnectPolicy::Delay(int attempt, double random) {
    random = std::clamp(random, 0.0, 1.0);
    const auto first = static_cast<double>(kFirstDelayMs) + random * kFirstJitterMs;
    // Attempt 3 with random 0.5 gives 3000 * 4 = 12000 ms. The clamp keeps the exponent within 0
    // to 29, so the result still fits TMillis before the cap applies.
    const double doubled = std::ldexp(first, std::clamp(attempt, 1, 30) - 1);
    return std::min(kMaxDelayMs, static_cast<TMillis>(doubled));
}

// An attempt that never connected leaves HasConnected false, so it skips the short-session test
// and Retrying alone decides.
bool TReconnectPolicy::WouldWait(TMillis now, TLinkEnd how) const {
    if (!On || how != TLinkEnd::Lost) {
        return false;
    }
    // A connection the server closed at once is a refusal, not a lost link.
    if (HasConnected && now - ConnectedAt < kShortSessionMs) {
        return false;
    }
    // Only a session that got in comes back; a failed attempt goes on with the next one.
    return HasLoggedIn || Retrying;
}

bool TReconnectPolicy::Ended(TMillis now, TLinkEnd how) {
    // Both answers are taken before the flags they read are cleared.
    const bool wait = WouldWait(now, how);
    const bool steady = HasLoggedIn && now - LoggedInAt >= kSteadyMs;
    HasConnected = false;
    HasLoggedIn = false;
    if (!wait) {
        Stop();
        return false;
    }
    if (steady) {
        AttemptCount = 0;
    }
    ++AttemptCount;
    WaitingMark = true;
    Retrying = false;
    DueAt = now + Delay(AttemptCount, Random ? Random() : 0.0);
    return true;
}

bool TReconnectPolicy::Start() {
    if (!WaitingMark) {
        return false;
    }
    WaitingMark = false;
    Retrying = true;
    return true;
}

void TReconnectPolicy::Cancel() {
    Stop();
}

std::string ReconnectStatusText(TMillis remaining, int attempt) {
    // 1001 ms left shows 2 s, 1000 ms shows 1 s, and an overdue wait shows 0.
    const TMillis seconds = std::max<TMillis>(0, (remaining + 999) / 1000);
    return "Reconnecting in " + std::to_string(seconds) + " s (attempt " + std::to_string(attempt) +
           ")";
}

std::string ReconnectAttemptText(int attempt) {
    return "Reconnecting (attempt " + std::to_string(attempt) + ")";
}

} // namespace ivok
