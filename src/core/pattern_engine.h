// SPDX-License-Identifier: GPL-2.0-or-later
// Regular expressions as the core sees them: an engine compiles a pattern, or says why it cannot.
// The program's engine lives at the Qt edge (QRegularExpression: no recursion per character,
// so a long line cannot overflow the stack, and a reason for every bad pattern); the core only
// asks for matches in Windows-1252 text and gets byte offsets back.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ivok {

struct TPatternMatch {
    std::size_t Start = 0; // byte offsets in the text searched
    std::size_t Length = 0;
    bool operator==(const TPatternMatch&) const = default;
};

class ICompiledPattern {
public:
    virtual ~ICompiledPattern() = default;
    // The first match that starts at or after `from`; empty matches are skipped.
    virtual std::optional<TPatternMatch> Find(std::string_view cp1252, std::size_t from) const = 0;
};

struct TCompiledPattern {
    std::unique_ptr<ICompiledPattern> Pattern; // null when the pattern is bad
    std::string Error;                         // why, in words the user reads
};

class IPatternEngine {
public:
    virtual ~IPatternEngine() = default;
    virtual TCompiledPattern Compile(std::string_view cp1252Pattern, bool matchCase) const = 0;
};

} // namespace ivok
