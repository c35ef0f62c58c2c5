#include "matchers.h"

namespace ivok {

namespace {

constexpr unsigned char Upper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool BeginsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Upper(static_cast<unsigned char>(text[i])) !=
            Upper(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

bool WordIs(std::string_view text, std::string_view word) {
    std::size_t run = 0;
    while (run < text.size() && IsWordByte(static_cast<unsigned char>(text[run]))) {
        ++run;
    }
    return run == word.size() && BeginsWith(text, word);
}

bool HasWord(std::string_view line, std::string_view word) {
    std::size_t i = 0;
    const std::size_t n = line.size();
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
        if (WordIs(line.substr(i), word)) {
            return true;
        }
        while (i < n && IsWordByte(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
    }
}

bool Contains(std::string_view line, std::string_view fragment) {
    return line.find(fragment) != std::string_view::npos;
}

bool IsTimeStamp(std::string_view text) {
    return text.size() >= kTimeStampLength && IsDigit(text[0]) && IsDigit(text[1]) &&
           text[2] == ':' && IsDigit(text[3]) && IsDigit(text[4]) && text[5] == ':' &&
           IsDigit(text[6]) && IsDigit(text[7]) && text[8] == ' ';
}

std::string_view WordAt(std::string_view text, std::size_t from) {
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
