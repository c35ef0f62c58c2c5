// SPDX-License-Identifier: GPL-2.0-or-later
#include "highlight.h"

#include "word_match.h"

#include <algorithm>

namespace ivok {

// Turns a list of rules into lookup tables and finds the first rule that marks a line. SetRules
// and a changed login both lead to Index, which rebuilds the tables from the kept rules, engine
// and login; Match only reads them. It walks the line once for the word rules, then tries the
// expressions. The tables hold positions in Rules, which follow the order of the list, so the
// lowest matching position wins.
std::string HighlightRuleError(const THighlightRule& rule, const IPatternEngine& engine) {
    if (rule.OwnLogin) {
        return {};
    }
    if (rule.Text.empty()) {
        return "Empty word";
    }
    if (rule.Regex) {
        const TCompiledPattern compiled = engine.Compile(rule.Text, rule.MatchCase);
        if (!compiled.Pattern) {
            return "Bad expression: " + compiled.Error;
        }
    }
    return {};
}

// Match knows nothing of categories, so the caller has to ask this first.
bool MayHighlight(int category) {
    return category != tcEcho && category != tcMyTalk && category != tcOther;
}

void THighlighter::SetRules(const THighlightRules& rules, const IPatternEngine* engine) {
    Source = rules;
    // The pointer is kept without ownership: a later SetOwnLogin compiles the expressions with it
    // again, so the engine must still be alive then.
    Engine = engine;
    Index();
}

void THighlighter::SetOwnLogin(std::string_view login) {
    if (Login != login) {
        Login = std::string(login);
        Index();
    }
}

void THighlighter::Index() {
    Rules.clear();
    for (auto& bucket : ByFirstByte) {
        bucket.clear();
    }
    Anywhere.clear();
    Expressions.clear();
    for (const THighlightRule& rule : Source) {
        // Positions are stored in 16 bits; the cap keeps the highest one at 0xFFFE, so the casts
        // below lose nothing.
        if (!rule.On || Rules.size() >= 0xFFFF) {
            continue;
        }
        TActive active;
        active.Rule = rule;
        const std::string text = rule.OwnLogin ? Login : rule.Text;
        // The own-login rule drops out here while no login is known; SetOwnLogin indexes again
        // once there is one.
        if (text.empty()) {
            continue;
        }
        if (rule.Regex && !rule.OwnLogin) {
            if (Engine == nullptr) {
                continue;
            }
            TCompiledPattern compiled = Engine->Compile(text, rule.MatchCase);
            if (!compiled.Pattern) {
                continue;
            }
            active.Pattern = std::move(compiled.Pattern);
            Expressions.push_back(static_cast<std::uint16_t>(Rules.size()));
        } else {
            active.Word = rule.MatchCase ? text : Folded(text);
            const auto first = static_cast<unsigned char>(active.Word.front());
            if (IsWordByte(first)) {
                // The bucket goes by the folded byte even for a rule that matches case, because
                // Match looks up folded bytes; WordMatches settles the exact case. Rules.size() is
                // the position this rule takes at the push_back below, so nothing may skip the
                // rule after this point.
                ByFirstByte[FoldByte(first)].push_back(static_cast<std::uint16_t>(Rules.size()));
            } else {
                Anywhere.push_back(static_cast<std::uint16_t>(Rules.size()));
            }
        }
        Rules.push_back(std::move(active));
    }
}

bool THighlighter::WordMatches(const TActive& active, std::string_view line, std::size_t at) const {
    const std::string& word = active.Word;
    // Needs at <= line.size(), or the unsigned subtraction would wrap.
    if (line.size() - at < word.size()) {
        return false;
    }
    const bool matchCase = active.Rule.MatchCase;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[at + i]);
        if ((matchCase ? c : FoldByte(c)) != static_cast<unsigned char>(word[i])) {
            return false;
        }
    }
    return !IsWordByte(static_cast<unsigned char>(word.back())) ||
           WordEndsAt(line, at + word.size());
}

const THighlightRule* THighlighter::Match(std::string_view line) const {
    // Byte classes looked up once: this runs on every received line.
    static const auto tables = [] {
        std::array<std::array<unsigned char, 256>, 2> t{};
        for (int b = 0; b < 256; ++b) {
            t[0][std::size_t(b)] = IsWordByte(static_cast<unsigned char>(b)) ? 1 : 0;
            t[1][std::size_t(b)] = FoldByte(static_cast<unsigned char>(b));
        }
        return t;
    }();
    const auto& isWord = tables[0];
    const auto& fold = tables[1];
    // Rules.size() stands for no match. A candidate replaces best only when its position is lower:
    // after a hit on rule 2, only rules 0 and 1 are still compared, and a hit on rule 0 ends the
    // walk.
    std::size_t best = Rules.size();
    const auto consider = [&](const std::vector<std::uint16_t>& candidates, std::size_t at) {
        for (const std::uint16_t index : candidates) {
            if (index < best && WordMatches(Rules[index], line, at)) {
                best = index;
            }
        }
    };
    bool inWord = false;
    for (std::size_t at = 0; at < line.size() && best > 0; ++at) {
        if (!Anywhere.empty()) {
            consider(Anywhere, at);
        }
        const auto c = static_cast<unsigned char>(line[at]);
        const bool word = isWord[c] != 0;
        if (word && !inWord) {
            // Most words start with a byte no rule starts with: the boundary rules wait.
            const auto& bucket = ByFirstByte[fold[c]];
            if (!bucket.empty() && WordStartsAt(line, at)) {
                consider(bucket, at);
            }
        }
        inWord = word;
    }
    for (const std::uint16_t index : Expressions) {
        if (index < best && Rules[index].Pattern->Find(line, 0)) {
            best = index;
            break; // the list is in rule order
        }
    }
    // The pointer leads into Rules, so it is good only until the next Index.
    return best < Rules.size() ? &Rules[best].Rule : nullptr;
}

} // namespace ivok
