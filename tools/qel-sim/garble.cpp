// SPDX-License-Identifier: GPL-2.0-or-later
#include "garble.h"

#include <algorithm>
#include <cstring>

namespace qelsim {

namespace {

// Rewrites a speaker's text for one listener. garbleFromNumber() turns the client's number into a
// mode and garbleText() applies it to a copy, keeping no state between calls. Sleep, Shuffle and
// Gag go word by word through eachWord(), Crazy and Vowel byte by byte.
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Applies f to every run of non-blank bytes, keeping the blanks between them.
template <typename F> std::string eachWord(std::string_view text, F f) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            out += ' ';
            ++i;
            continue;
        }
        // find() gives npos for the last word, which min() cuts to the text's end.
        const std::size_t end = std::min(text.find(' ', i), text.size());
        out += f(std::string(text.substr(i, end - i)));
        i = end;
    }
    return out;
}

} // namespace

// Only exact spellings match, so "-0" or "+1" gives nothing. The index is the negated enum value
// ("-3" sits at 3, Crazy), so the table must keep that order.
std::optional<Garble> garbleFromNumber(std::string_view number) {
    static constexpr const char* kNumbers[] = {"0", "-1", "-2", "-3", "-4", "-5", "-6"};
    for (int i = 0; i < 7; ++i) {
        if (number == kNumbers[i]) {
            return static_cast<Garble>(-i);
        }
    }
    return std::nullopt;
}

std::string garbleName(Garble mode) {
    switch (mode) {
    case Garble::Normal:
        return "normal";
    case Garble::None:
        return "none";
    case Garble::Sleep:
        return "sleep";
    case Garble::Crazy:
        return "crazy";
    case Garble::Shuffle:
        return "shuffle";
    case Garble::Vowel:
        return "vowel";
    case Garble::Gag:
        return "gag";
    }
    return "normal";
}

std::string garbleText(std::string_view text, Garble mode) {
    switch (mode) {
    case Garble::Normal:
        return std::string(text);
    case Garble::None:
        return {};
    case Garble::Sleep:
        return eachWord(text, [](const std::string& w) {
            return "Z" + std::string(std::clamp<std::size_t>(w.size(), 1, 6), 'z');
        });
    case Garble::Crazy: {
        std::string out(text);
        bool up = false;
        for (char& c : out) {
            if (isLetter(c)) {
                // Bit 0x20 is the ASCII case bit. Only letters flip the turn: "Hi you" becomes "hI
                // yOu".
                c = static_cast<char>(up ? (c & ~0x20) : (c | 0x20));
                up = !up;
            }
        }
        return out;
    }
    case Garble::Shuffle:
        return eachWord(text, [](std::string w) {
            if (w.size() > 3) {
                std::reverse(w.begin() + 1, w.end() - 1);
            }
            return w;
        });
    case Garble::Vowel: {
        std::string out;
        for (char c : text) {
            // strchr() also finds the terminating NUL, so without the second test NUL bytes would
            // be dropped as vowels.
            if (std::strchr("aeiouyAEIOUY", c) == nullptr || c == 0) {
                out += c;
            }
        }
        return out;
    }
    case Garble::Gag:
        return eachWord(text, [](const std::string& w) {
            // The clamp to at least 1 keeps the subtraction from wrapping; "hello" gives
            // "mmmmmph".
            return "m" + std::string(std::clamp<std::size_t>(w.size(), 1, 6) - 1, 'm') + "ph";
        });
    }
    return std::string(text);
}

} // namespace qelsim
