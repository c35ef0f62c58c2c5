// SPDX-License-Identifier: GPL-2.0-or-later
#include "matchers.h"

#include <cstring>

namespace ivok {

namespace {

// Small tests and cuts on byte strings that allocate nothing: the views returned point into the
// caller's text and live only as long as it does. Word tests first measure a whole run of letters
// and digits, then compare it through BeginsWith without regard to case, whereas Contains compares
// exact bytes.
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool WordIs(std::string_view text, std::string_view word) {
    std::size_t run = 0;
    while (run < text.size() && IsWordByte(static_cast<unsigned char>(text[run]))) {
        ++run;
    }
    // Equal length rules out longer words: "telling" has a run of 7 and is not "tell".
    return run == word.size() && BeginsWith(text, word);
}

bool HasWord(std::string_view line, std::string_view word) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    // Skips a word at the very start. "Bob waves" does not have the word "Bob", but " Bob waves"
    // does, because its first byte is a blank and nothing is skipped.
    while (i < n && IsWordByte(static_cast<unsigned char>(line[i]))) {
        ++i;
    }
    for (;;) {
        while (i < n && !IsWordByte(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        if (i >= n) {
            return false;
        }
        const std::size_t start = i;
        while (i < n && IsWordByte(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        if (i - start == word.size() && BeginsWith(line.substr(start), word)) {
            return true;
        }
    }
}

bool Contains(std::string_view line, std::string_view fragment) {
    if (fragment.empty()) {
        return true;
    }
    if (line.size() < fragment.size()) {
        return false;
    }
    // Blanks are frequent in chat lines; search for the fragment's first other byte instead.
    std::size_t anchor = 0;
    // Stops at the last byte at the latest, so a fragment of blanks only still has an anchor.
    while (anchor + 1 < fragment.size() && fragment[anchor] == ' ') {
        ++anchor;
    }
    const char key = fragment[anchor];
    const std::size_t last = line.size() - fragment.size(); // last possible start
    std::size_t from = anchor;
    // The anchor byte can lie no further than last + anchor. For a line of 10, a fragment of 4 and
    // an anchor of 1, last is 6 and bytes 1 to 7 are searched; each hit then leaves room for the
    // whole fragment on both sides.
    while (from <= last + anchor) {
        const void* hit = std::memchr(line.data() + from, key, last + anchor + 1 - from);
        if (hit == nullptr) {
            return false;
        }
        const std::size_t at =
            static_cast<std::size_t>(static_cast<const char*>(hit) - line.data());
        const std::size_t start = at - anchor;
        if (std::memcmp(line.data() + start, fragment.data(), fragment.size()) == 0) {
            return true;
        }
        from = at + 1;
    }
    return false;
}

bool IsTimeStamp(std::string_view text) {
    // The length test comes first and guards the fixed indexes up to 8; more text may follow the
    // stamp.
    return text.size() >= kTimeStampLength && IsDigit(text[0]) && IsDigit(text[1]) &&
           text[2] == ':' && IsDigit(text[3]) && IsDigit(text[4]) && text[5] == ':' &&
           IsDigit(text[6]) && IsDigit(text[7]) && text[8] == ' ';
}

std::string_view WordAt(std::string_view text, std::size_t from) {
    // substr throws for a start past the end, so that case is answered here.
    if (from >= text.size()) {
        return {};
    }
    std::size_t end = from;
    while (end < text.size() && IsWordByte(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    return text.substr(from, end - from);
}

std::string_view Trimmed(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && IsBlankOrControl(static_cast<unsigned char>(text[b]))) {
        ++b;
    }
    return RightTrimmed(text.substr(b));
}

std::string_view RightTrimmed(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && IsBlankOrControl(static_cast<unsigned char>(text[e - 1]))) {
        --e;
    }
    return text.substr(0, e);
}

} // namespace ivok
