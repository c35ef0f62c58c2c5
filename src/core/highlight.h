// SPDX-License-Identifier: GPL-2.0-or-later
// Which highlight rule marks a line. Words and phrases match whole words, without regard to case
// unless a rule asks for it; a rule may be a regular expression instead. The user's own lines
// (what was typed, the own talk, the own tells) are never highlighted. Matching runs on every
// received line, so the word rules are looked up by the first letter of each word of the line
// rather than searched one by one.
#pragma once

#include "highlight_settings.h"
#include "pattern_engine.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

// Why a rule cannot be kept ("" when it can): an empty word, or an expression the engine
// refuses ("Bad expression: " and the engine's reason).
std::string HighlightRuleError(const THighlightRule& rule, const IPatternEngine& engine);

// Whether lines of `category` may be highlighted at all.
bool MayHighlight(int category);

class THighlighter {
public:
    // Takes the rules that are on; a rule with a bad expression is left out. `engine` may be
    // null when no rule is an expression.
    void SetRules(const THighlightRules& rules, const IPatternEngine* engine);
    // The login the own-login rule stands for.
    void SetOwnLogin(std::string_view login);
    bool Empty() const { return Rules.empty(); }
    // The first rule, in the list's order, that matches `line`; null when none does.
    const THighlightRule* Match(std::string_view line) const;

private:
    struct TActive {
        THighlightRule Rule;
        std::string Word; // folded unless the rule matches case
        std::unique_ptr<ICompiledPattern> Pattern;
    };
    void Index();
    bool WordMatches(const TActive& active, std::string_view line, std::size_t at) const;

    THighlightRules Source;
    const IPatternEngine* Engine = nullptr;
    std::string Login;
    std::vector<TActive> Rules;
    // For each folded first byte, the word rules (indices) that start with it.
    std::array<std::vector<std::uint16_t>, 256> ByFirstByte;
    // Rules whose word starts with no word byte: tried at every position.
    std::vector<std::uint16_t> Anywhere;
    std::vector<std::uint16_t> Expressions;
};

} // namespace ivok
