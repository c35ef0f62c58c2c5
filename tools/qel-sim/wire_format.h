// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qelsim {

// Texts and layouts of what the server writes. Everything is bytes (Windows-1252).

inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kLoginPrompt = "<Qel> Login: ";
inline constexpr std::string_view kPasswordPrompt = "<Qel> Password:";
inline constexpr std::string_view kWillEcho = "\xff\xfb\x01";
inline constexpr std::string_view kWontEcho = "\xff\xfc\x01";
inline constexpr std::string_view kClearScreen = "\x1b[2J\x1b[0;0H";
inline constexpr std::string_view kBel = "\x07";
inline constexpr std::string_view kHiddenChannel = "-HIDDENCHANNEL-";
inline constexpr std::string_view kWhoHeader =
    " Login    Group   Channel   Idle  On For C              From host";

// One user as the who table shows it.
struct WhoRow {
    std::string login;
    std::string group;
    std::string channel; // already "-HIDDENCHANNEL-" for a hidden user
    std::string idle;    // "12s", "*Away*", ...
    std::string onFor;   // "0:05", ...
    char mark = ' ';     // the one-character "C" column
    std::string host;
};

// The row in fixed columns: login 1-8, group 10-17, channel 19-26, idle right-aligned in 28-33,
// time on line right-aligned in 35-40, the mark in 42 and the host from 57.
std::string whoRowLine(const WhoRow& row);

// Header, rule, one row per user and the count line.
std::vector<std::string> whoTableLines(const std::vector<WhoRow>& rows);

// "45s", "12m", "3h", "2d": how long a user has been idle.
std::string idleText(std::int64_t seconds);
// "H:MM" (hours grow as needed, then cut to the column): how long a user has been on line.
std::string onForText(std::int64_t seconds);

// "HH:MM:SS " for a time of day in seconds since midnight.
std::string timeStamp(std::int64_t secondsOfDay);

// Doubles every 0xFF byte, as telnet requires for data.
std::string escapeIac(std::string_view text);

// What a user typed, made safe to repeat to others: control bytes (which could clear or ring
// other people's screens) are dropped, a tab becomes a blank, and blanks at both ends go.
std::string cleanTypedText(std::string_view text);

// A login or channel name: 1 to 8 ASCII letters and digits.
bool isValidName(std::string_view name);

// ASCII case-insensitive equality, for looking names up.
bool sameName(std::string_view a, std::string_view b);

} // namespace qelsim
