// SPDX-License-Identifier: GPL-2.0-or-later
#include "value_forms.h"

#include <cstdio>
#include <limits>

namespace ivok::forms {

namespace {

// Converts between the text values of the settings file and their typed fields. The number parsers
// read from the front and ignore what follows the last digit. ScanInt serves LeadingInt and
// ParseRect, while HexDigit drives ParseColour and through it ParseBackground.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads an int the way sscanf("%d") does; returns false when there are no digits.
bool ScanInt(std::string_view text, std::size_t& pos, std::int32_t& out) {
    // Works on a copy, so a failed scan leaves pos and out unchanged.
    std::size_t i = pos;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9') {
        return false;
    }
    std::int64_t value = 0;
    // One above the int32 maximum, so that "-2147483648" stays exact; a positive value that
    // reaches it is lowered by one further down.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        if (value > limit) {
            value = limit; // saturate instead of overflowing
        }
        ++i;
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<std::int32_t>::max()) {
        value = std::numeric_limits<std::int32_t>::max();
    }
    out = static_cast<std::int32_t>(value);
    pos = i;
    return true;
}

} // namespace

// The length must be exactly three: "YES" is true, while "yes " and "1" are false.
bool ParseFlag(std::string_view text) {
    if (text.size() != 3) {
        return false;
    }
    return (text[0] == 'y' || text[0] == 'Y') && (text[1] == 'e' || text[1] == 'E') &&
           (text[2] == 's' || text[2] == 'S');
}

const char* FormatFlag(bool value) {
    return value ? "yes" : "no";
}

// "12abc" gives 12, and "99999999999" gives 2147483647.
std::int32_t LeadingInt(std::string_view text) {
    std::size_t pos = 0;
    std::int32_t value = 0;
    return ScanInt(text, pos, value) ? value : 0;
}

void ParseRect(std::string_view text, TRect32& rect) {
    // The order of the text, with Width before Height; TRect32 declares them the other way round.
    std::int32_t* fields[] = {&rect.Left, &rect.Top, &rect.Width, &rect.Height};
    std::size_t pos = 0;
    for (std::size_t n = 0; n < 4; ++n) {
        if (n > 0) {
            // The comma must directly follow the number: "10 ,20" sets Left alone, whereas "10,
            // 20" sets Left and Top.
            if (pos >= text.size() || text[pos] != ',') {
                return;
            }
            ++pos;
        }
        std::int32_t value = 0;
        if (!ScanInt(text, pos, value)) {
            return;
        }
        *fields[n] = value;
    }
}

std::string FormatRect(const TRect32& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", r.Left, r.Top, r.Width, r.Height);
    return buf;
}

bool ParseColour(std::string_view text, TColor& colour) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    // The prefix is skipped only when a hex digit follows, so "0x" alone still parses as 0 from
    // its first character.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        HexDigit(text[i + 2]) >= 0) {
        i += 2;
    }
    if (i >= text.size() || HexDigit(text[i]) < 0) {
        return false;
    }
    std::uint32_t value = 0;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
        // Beyond eight digits the highest ones are shifted out: "123456789" gives 0x23456789.
        value = (value << 4) | static_cast<std::uint32_t>(HexDigit(text[i]));
    }
    colour = value;
    return true;
}

void ParseBackground(std::string_view text, TColor& background, TColor& away) {
    const std::size_t comma = text.find(',');
    // Without a comma, substr takes the whole text and `away` keeps its value. Each half that
    // holds no number leaves its own colour alone.
    ParseColour(text.substr(0, comma), background);
    if (comma != std::string_view::npos) {
        ParseColour(text.substr(comma + 1), away);
    }
}

std::string FormatBackground(TColor background, TColor away) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "0x%X,0x%X", background, away);
    return buf;
}

NameList ParseList(std::string_view text) {
    NameList items;
    std::size_t comma;
    while ((comma = text.find(',')) != std::string_view::npos) {
        items.emplace_back(text.substr(0, comma));
        text.remove_prefix(comma + 1);
    }
    // The text after the last comma is always added, so an empty text gives one empty item, and
    // "a,,b" gives three.
    items.emplace_back(text);
    return items;
}

std::string FormatList(const NameList& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += items[i];
    }
    return out;
}

void ParseKeepAlive(std::string_view text, std::int32_t& minutes, std::string& command) {
    const std::size_t comma = text.find(',');
    // Text without a comma is all command, with 0 minutes.
    if (comma == std::string_view::npos) {
        minutes = 0;
        command = std::string(text);
        return;
    }
    minutes = LeadingInt(text.substr(0, comma));
    std::string_view rest = text.substr(comma + 1);
    // The cast matters where char is signed: Windows-1252 letters such as 0xE9 would be negative
    // there and be stripped as blanks.
    while (!rest.empty() && static_cast<unsigned char>(rest.front()) <= ' ') {
        rest.remove_prefix(1);
    }
    command = std::string(rest);
}

std::string FormatKeepAlive(std::int32_t minutes, std::string_view command) {
    // The comma is written even for 0 minutes. ParseKeepAlive splits at the first comma, so "0,say
    // a,b" returns the command "say a,b" whole.
    return std::to_string(minutes) + "," + std::string(command);
}

} // namespace ivok::forms
