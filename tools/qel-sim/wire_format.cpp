// SPDX-License-Identifier: GPL-2.0-or-later
#include "wire_format.h"

#include <algorithm>

namespace qelsim {

namespace {

// Builds the server's text lines and cleans or compares what users type, using pure functions
// without shared state. Table rows come from two column helpers that cut long text and pad short
// text, so one long field can't shift the next. The time helpers reduce seconds by integer
// division, always rounding down. Character tests are plain ASCII comparisons and don't depend on
// the locale.
std::string leftInColumn(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string rightInColumn(std::string_view text, std::size_t width) {
    // Cutting first keeps width - text.size() from wrapping round below zero. With width 6, "12s"
    // gets three blanks in front.
    text = text.substr(0, width);
    return std::string(width - text.size(), ' ') + std::string(text);
}

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Valid for 0 to 99 only; a larger n would give a first character beyond '9'.
std::string twoDigits(std::int64_t n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

} // namespace

std::string whoRowLine(const WhoRow& row) {
    std::string line;
    line += leftInColumn(row.login, 8);
    line += ' ';
    line += leftInColumn(row.group, 8);
    line += ' ';
    line += leftInColumn(row.channel, 8);
    line += ' ';
    line += rightInColumn(row.idle, 6);
    line += ' ';
    line += rightInColumn(row.onFor, 6);
    line += ' ';
    line += row.mark;
    // The mark sits in column 42, so 14 blanks put the host at 57. The host comes last and is not
    // cut.
    line += std::string(14, ' ');
    line += row.host;
    return line;
}

std::vector<std::string> whoTableLines(const std::vector<WhoRow>& rows) {
    std::vector<std::string> lines;
    lines.emplace_back(kWhoHeader);
    // This builds a string of dashes exactly as long as the header.
    lines.emplace_back(kWhoHeader.size(), '-');
    for (const WhoRow& row : rows) {
        lines.push_back(whoRowLine(row));
    }
    lines.push_back(rows.size() == 1
                        ? std::string("<Qel> There is 1 user.")
                        : "<Qel> There are " + std::to_string(rows.size()) + " users.");
    return lines;
}

std::string idleText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    if (seconds < 60) {
        return std::to_string(seconds) + "s";
    }
    if (seconds < 3600) {
        return std::to_string(seconds / 60) + "m";
    }
    // Hours run up to 47, so the first day value is "2d" at 172800 seconds and "1d" never appears.
    if (seconds < 48 * 3600) {
        return std::to_string(seconds / 3600) + "h";
    }
    return std::to_string(seconds / 86400) + "d";
}

std::string onForText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    // 3900 seconds give "1:05". From 1000 hours on, the six-wide column cuts the last digit:
    // "1000:05" shows as "1000:0".
    return std::to_string(seconds / 3600) + ":" + twoDigits((seconds / 60) % 60);
}

std::string timeStamp(std::int64_t secondsOfDay) {
    // The second modulo handles negative input, whose remainder is negative in C++: -1 becomes
    // 86399, shown as "23:59:59 ".
    const std::int64_t s = ((secondsOfDay % 86400) + 86400) % 86400;
    return twoDigits(s / 3600) + ":" + twoDigits((s / 60) % 60) + ":" + twoDigits(s % 60) + " ";
}

std::string escapeIac(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (static_cast<unsigned char>(c) == 0xFF) {
            out += c;
        }
    }
    return out;
}

std::string cleanTypedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 128 up would be negative and fail the >= 32 test,
        // losing accented letters.
        const auto b = static_cast<unsigned char>(c);
        if (b == '\t') {
            out += ' ';
        } else if (b >= 32 && b != 127) {
            out += c;
        }
    }
    const auto first = out.find_first_not_of(' ');
    // Input of blanks or control bytes alone gives an empty string, which the login dialogue
    // treats as a blank line.
    if (first == std::string::npos) {
        return {};
    }
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

bool isValidName(std::string_view name) {
    // all_of is true for an empty range, so emptiness needs its own test.
    return !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), isAsciiAlnum);
}

bool sameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

} // namespace qelsim
