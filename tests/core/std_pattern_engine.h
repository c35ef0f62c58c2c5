// SPDX-License-Identifier: GPL-2.0-or-later
// A pattern engine for the core's tests, on std::regex: the tests' lines are short, and the core
// must work with any engine behind its interface.
#pragma once

#include "pattern_engine.h"

#include <regex>

namespace ivok::test {

class TStdPatternEngine : public IPatternEngine {
public:
    TCompiledPattern Compile(std::string_view pattern, bool matchCase) const override {
        try {
            auto flags = std::regex::ECMAScript;
            if (!matchCase) {
                flags |= std::regex::icase;
            }
            return {std::make_unique<TStdPattern>(std::regex(std::string(pattern), flags)), {}};
        } catch (const std::regex_error&) {
            return {nullptr, "refused"};
        }
    }

private:
    class TStdPattern : public ICompiledPattern {
    public:
        explicit TStdPattern(std::regex re) : Re(std::move(re)) {}
        std::optional<TPatternMatch> Find(std::string_view text, std::size_t from) const override {
            for (auto it = std::cregex_iterator(text.data() + from, text.data() + text.size(), Re);
                 it != std::cregex_iterator(); ++it) {
                if (it->length(0) > 0) {
                    return TPatternMatch{from + static_cast<std::size_t>(it->position(0)),
                                         static_cast<std::size_t>(it->length(0))};
                }
            }
            return std::nullopt;
        }

    private:
        std::regex Re;
    };
};

} // namespace ivok::test
