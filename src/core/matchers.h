// SPDX-License-Identifier: GPL-2.0-or-later
// The byte matchers the line classifier and the server sentences are built from. Letters and
// digits are ASCII only; bytes above 127 are neither.
#pragma once

#include <string>
#include <string_view>

namespace ivok {

constexpr bool IsWordByte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool IsBlankOrControl(unsigned char c) {
    return c <= 32;
}

constexpr unsigned char UpperAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The text begins with the prefix, ASCII letters compared without regard to case.
inline bool BeginsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (UpperAscii(static_cast<unsigned char>(text[i])) !=
            UpperAscii(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}
// The run of letters and digits at the start of the text equals the word (case-insensitive).
bool WordIs(std::string_view text, std::string_view word);
// Some word of the line, other than one at its very start, equals the word.
bool HasWord(std::string_view line, std::string_view word);
// The fragment occurs in the line, bytes compared exactly.
bool Contains(std::string_view line, std::string_view fragment);

// Two digits ":" two digits ":" two digits and a blank: the server's prefix while away.
inline constexpr std::size_t kTimeStampLength = 9;
bool IsTimeStamp(std::string_view text);

// The run of letters and digits that starts at `from` (empty past the end).
std::string_view WordAt(std::string_view text, std::size_t from);

// Bytes 0 to 32 removed from both ends / from the end only.
std::string_view Trimmed(std::string_view text);
std::string_view RightTrimmed(std::string_view text);

} // namespace ivok
