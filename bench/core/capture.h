// SPDX-License-Identifier: GPL-2.0-or-later
// A generated server capture: a who table every megabyte, then talk, tells, emotes, arrivals
// and departures, away and back, and channel moves.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ivok::bench {

struct CaptureSegment {
    bool WhoTable = false; // asked for with the who key; arrives as one read
    std::string Bytes;
};

struct Capture {
    std::vector<CaptureSegment> Segments;
    std::size_t Bytes = 0;
    std::size_t Lines = 0;
};

// About `totalBytes` of server text with a table of `users` users at the start of every
// megabyte. The own login is "ann".
Capture MakeCapture(std::size_t totalBytes, int users);

} // namespace ivok::bench
