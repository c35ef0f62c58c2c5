// SPDX-License-Identifier: GPL-2.0-or-later
#include "capture.h"
#include "who_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>

namespace ivok::bench {

namespace {

// Builds synthetic server text that is the same on each call with the same arguments, because the
// random state starts from a fixed seed inside MakeCapture. Rounds repeat until the byte target is
// reached: a who table as one segment, then up to about a megabyte of random lines as the next.
// The away state and the arrival counter run on across rounds, while the list of guests starts
// afresh with each table.
struct Random {
    std::uint64_t State = 0x9E3779B97F4A7C15ull;
    // One xorshift step, then a remainder. The state must never be zero, since shifts and xors
    // would keep it there, and `bound` must be at least 1.
    std::uint32_t Next(std::uint32_t bound) {
        State ^= State << 13;
        State ^= State >> 7;
        State ^= State << 17;
        return static_cast<std::uint32_t>(State % bound);
    }
};

std::string UserName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "user%03d", index);
    return name;
}

// The header, a rule, then one row per user; the talk that follows ends the table.
std::string WhoTable(int users) {
    std::string table = "<Qel> Users :\r\n" + test::WhoHeader();
    for (int i = 0; i < users; ++i) {
        table += test::WhoRow({UserName(i), (i % 5 == 0) ? "Red" : "Hall", "0s"});
    }
    return table;
}

const char* const kTalk[] = {
    "does anyone know a good editor for this?",
    "I think the meeting was moved to thursday afternoon",
    "lol",
    "that build takes forever on my old laptop, really",
    "see you all tomorrow, good night",
};

} // namespace

Capture MakeCapture(std::size_t totalBytes, int users) {
    constexpr std::size_t kMegabyte = 1 << 20;
    Capture capture;
    Random random;
    int arrivals = 0;
    std::deque<int> guests; // guests in the room since the last table, oldest first
    bool away = false;
    std::string chatter;
    while (capture.Bytes < totalBytes) {
        CaptureSegment table{true, WhoTable(users)};
        // The new table lists only userNNN names, so a guest from before it must not be picked for
        // a later departure.
        guests.clear();
        capture.Bytes += table.Bytes.size();
        capture.Lines +=
            static_cast<std::size_t>(std::count(table.Bytes.begin(), table.Bytes.end(), '\n'));
        capture.Segments.push_back(std::move(table));

        chatter.clear();
        // The chatter is not yet counted in capture.Bytes, so the two are added here. The last
        // line may run past the target, and a table that already reached it leaves an empty talk
        // segment.
        while (chatter.size() < kMegabyte && capture.Bytes + chatter.size() < totalBytes) {
            const std::string user =
                UserName(static_cast<int>(random.Next(static_cast<std::uint32_t>(users))));
            // The bound is the number of entries in kTalk; the two must change together.
            const char* talk = kTalk[random.Next(5)];
            std::string line = away ? "12:34:56 " : "";
            switch (random.Next(20)) {
            case 0:
                line += "<Qel> " + user + " tells you: " + talk;
                break;
            case 1:
                line += "<Qel> * " + user + " waves at everybody";
                break;
            case 2:
                // Queued before the increment below, so the queue and the line hold the same
                // number; gst9999 is followed by gst0.
                guests.push_back(arrivals % 10000);
                line += "<Qel> gst" + std::to_string(arrivals++ % 10000) + " comes in !";
                break;
            case 3:
                if (guests.empty()) {
                    line += "<" + user + "> " + talk;
                } else {
                    line += "<Qel> gst" + std::to_string(guests.front()) + " leaves the chat";
                    guests.pop_front();
                }
                break;
            case 4:
                line += "<Qel> " + user + " is away";
                break;
            case 5:
                line += "<Qel> " + user + " is back";
                break;
            case 6:
                line += "<Qel> " + user + " joined channel Red";
                break;
            case 7:
                line += "<Qel> " + user + " left channel Red";
                break;
            case 8:
                line += "<" + user + "> hey ann, " + talk;
                break;
            case 9:
                // Assigned rather than appended, which drops the time stamp: neither notice
                // carries one. The text depends on the state before the flip.
                line = away ? "<Qel> You are back" : "<Qel> You are away";
                away = !away;
                break;
            case 10:
                line += "<Qel> You tell " + user + ": " + talk;
                break;
            // Draws 11 to 19, so nine lines in twenty are plain talk, plus departures drawn while
            // no guest is present.
            default:
                line += "<" + user + "> " + talk;
                break;
            }
            line += "\r\n";
            chatter += line;
            ++capture.Lines;
        }
        capture.Bytes += chatter.size();
        capture.Segments.push_back({false, chatter});
    }
    return capture;
}

} // namespace ivok::bench
