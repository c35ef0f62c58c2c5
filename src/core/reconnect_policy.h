// SPDX-License-Identifier: GPL-2.0-or-later
// When a lost connection comes back by itself: exponential backoff with jitter, and the ends
// that must never be retried. Pure: the caller gives the time (milliseconds of a steady clock)
// and the random source; the window owns the timer and the socket.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ivok {

using TMillis = std::int64_t;

// How a connection ended, as far as coming back is concerned.
enum class TLinkEnd {
    Lost,         // closed by the server, reset, keepalive failure, network gone, refused
    LoginRefused, // the server refused the login or the password
    Kicked,       // the server kicked the user out
    UserEnded,    // the user ended it: a new session, F8, closing the program
};

class TReconnectPolicy {
public:
    static constexpr TMillis kFirstDelayMs = 2000;   // the first wait: 2 s ...
    static constexpr TMillis kFirstJitterMs = 2000;  // ... plus up to 2 s more
    static constexpr TMillis kMaxDelayMs = 300000;   // the wait doubles up to 5 minutes
    static constexpr TMillis kSteadyMs = 60000;      // logged in this long: back to the first wait
    static constexpr TMillis kShortSessionMs = 5000; // a connection shorter: the server refuses us

    // `random` gives numbers in [0, 1): the jitter of each wait.
    explicit TReconnectPolicy(std::function<double()> random);

    // The session's own choice; off stops a wait under way.
    void SetEnabled(bool enabled);
    bool Enabled() const { return On; }

    // The user started a session: nothing of an earlier run of attempts carries over.
    void SessionStarted();
    void Connected(TMillis now);
    void LoggedIn(TMillis now);
    // The connection ended (or an attempt failed to connect). True when a wait begins.
    bool Ended(TMillis now, TLinkEnd how);
    // What Ended would decide, without deciding it.
    bool WouldWait(TMillis now, TLinkEnd how) const;

    bool Waiting() const { return WaitingMark; }
    // While waiting: when the next attempt is due, and its number (from 1).
    TMillis Deadline() const { return DueAt; }
    int Attempt() const { return AttemptCount; }
    // The next attempt starts now (its time came, F8, or the network is back). False when no
    // wait was under way.
    bool Start();
    // Escape or a new session: no attempt follows.
    void Cancel();

    // The wait before attempt `attempt` (from 1) with jitter `random` in [0, 1).
    static TMillis Delay(int attempt, double random);

private:
    void Stop();

    std::function<double()> Random;
    bool On = false;
    bool WaitingMark = false;
    bool Retrying = false; // the connection now under way is an attempt
    int AttemptCount = 0;  // attempts since the last steady connection
    TMillis DueAt = 0;
    bool HasConnected = false;
    bool HasLoggedIn = false;
    TMillis ConnectedAt = 0;
    TMillis LoggedInAt = 0;
};

// The status bar during a wait: "Reconnecting in 12 s (attempt 3)", the seconds rounded up.
std::string ReconnectStatusText(TMillis remaining, int attempt);
// The text window's one line when an attempt starts.
std::string ReconnectAttemptText(int attempt);

} // namespace ivok
