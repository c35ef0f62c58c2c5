// SPDX-License-Identifier: GPL-2.0-or-later
#include "word_match.h"

namespace ivok {

// Finds words in text of one byte per character, judging bytes by fixed ranges so that the locale
// plays no part. FindWholeWord tries each position in turn, compares the bytes there and then asks
// WordStartsAt and WordEndsAt whether the match stands alone. Both of these rest on IsWordByte,
// and no state is kept between calls.
bool IsWordByte(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
        return true;
    }
    // Š Œ Ž š œ ž Ÿ ª µ º, and the letters from À to ÿ but × and ÷.
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
        return true;
    default:
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

unsigned char FoldByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') {
        return static_cast<unsigned char>(c + 32);
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        // Capitals here sit 32 below their small letters: 0xC9 (É) becomes 0xE9 (é). 0xD7 is the
        // multiplication sign and has no case.
        return static_cast<unsigned char>(c + 32);
    }
    switch (c) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        return static_cast<unsigned char>(c + 16);
    case 0x9F: // Ÿ
        // The small ÿ lies outside the run the other three map to, so it needs its own case.
        return 0xFF;
    default:
        return c;
    }
}

std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
    }
    return out;
}

namespace {

bool IsLetter(unsigned char c) {
    // Digits do not bind an apostrophe to what follows, so the "s" of "80's" may start a word
    // while the "t" of "don't" may not.
    return IsWordByte(c) && !(c >= '0' && c <= '9') && c != '_';
}

bool SameBytes(std::string_view text, std::size_t at, std::string_view word, bool matchCase) {
    // There is no bounds check here: the caller must leave word.size() bytes from `at` on.
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[at + i]);
        const auto b = static_cast<unsigned char>(word[i]);
        if (a != b && (matchCase || FoldByte(a) != FoldByte(b))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool WordStartsAt(std::string_view text, std::size_t at) {
    if (at == 0) {
        return true;
    }
    const auto before = static_cast<unsigned char>(text[at - 1]);
    if (IsWordByte(before)) {
        return false;
    }
    // ' and ’ inside a word.
    if ((before == '\'' || before == 0x92) && at >= 2 &&
        IsLetter(static_cast<unsigned char>(text[at - 2]))) {
        return false;
    }
    return true;
}

bool WordEndsAt(std::string_view text, std::size_t at) {
    return at >= text.size() || !IsWordByte(static_cast<unsigned char>(text[at]));
}

std::size_t FindWholeWord(std::string_view text, std::string_view word, bool matchCase,
                          std::size_t from) {
    if (word.empty() || word.size() > text.size()) {
        return std::string_view::npos;
    }
    // The size check above keeps this from wrapping below zero. A `from` beyond `last` skips the
    // loop and gives npos.
    const std::size_t last = text.size() - word.size();
    // A word or phrase that starts or ends with punctuation needs no boundary on that side.
    const bool needStart = IsWordByte(static_cast<unsigned char>(word.front()));
    // For "c++" only the start needs a boundary, so it is found in "c++11" too.
    const bool needEnd = IsWordByte(static_cast<unsigned char>(word.back()));
    for (std::size_t at = from; at <= last; ++at) {
        if (SameBytes(text, at, word, matchCase) && (!needStart || WordStartsAt(text, at)) &&
            (!needEnd || WordEndsAt(text, at + word.size()))) {
            return at;
        }
    }
    return std::string_view::npos;
}

} // namespace ivok
