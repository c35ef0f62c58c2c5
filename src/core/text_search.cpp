// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_search.h"

#include "word_match.h"

#include <algorithm>
#include <array>

namespace ivok {

// Finds the matches of a query over numbered lines in slices and keeps them in line order, then
// works out which match to go to and how to word it. Start prepares either a compiled pattern or a
// plain word, and Step feeds lines to ScanLine from NextLine on, adding to Found. The line
// notifications must arrive before the next Step or lookup, since Found and NextLine hold line
// numbers that are only valid for the window as last reported. StepMatch and FindStatusText keep
// no state and work on what they are given.
std::string TTextSearch::Start(const TFindQuery& query, const IPatternEngine* engine) {
    // Stopping first means that an empty text or a refused expression leaves the search inactive,
    // with no matches of the previous query.
    Stop();
    Current = query;
    if (query.Text.empty()) {
        return {};
    }
    if (query.Regex) {
        if (engine == nullptr) {
            return "Bad expression: no expression engine";
        }
        TCompiledPattern compiled = engine->Compile(query.Text, query.MatchCase);
        if (!compiled.Pattern) {
            return "Bad expression: " + compiled.Error;
        }
        Pattern = std::move(compiled.Pattern);
    } else {
        // Folding the word once here lets ScanLine fold only the line's bytes.
        FoldedText = query.MatchCase ? query.Text : Folded(query.Text);
    }
    Running = true;
    return {};
}

void TTextSearch::Stop() {
    Running = false;
    Pattern.reset();
    FoldedText.clear();
    Found.clear();
    NextLine = 0;
}

bool TTextSearch::Step(const TLineSource& lines, std::size_t lineCount, std::size_t byteBudget) {
    if (!Running) {
        return true;
    }
    std::size_t spent = 0;
    while (NextLine < lineCount) {
        const std::string_view text = lines(NextLine);
        ScanLine(text, NextLine);
        ++NextLine;
        // The extra 1 makes empty lines use up budget too, so a long run of them still ends the
        // slice.
        spent += text.size() + 1;
        // Checked after the scan, so even a budget of 0 moves on by one line and repeated calls
        // reach the end.
        if (spent >= byteBudget) {
            break;
        }
    }
    return NextLine >= lineCount;
}

void TTextSearch::ScanLine(std::string_view text, std::size_t line) {
    if (Pattern) {
        std::size_t from = 0;
        // An offset equal to the size is still tried, so that an expression matching nothing can
        // match at the line end or in an empty line.
        while (from <= text.size()) {
            const auto match = Pattern->Find(text, from);
            if (!match) {
                break;
            }
            Found.push_back({line, static_cast<std::uint32_t>(match->Start),
                             static_cast<std::uint32_t>(match->Length)});
            // An empty match moves on by one byte; without that the same match would be found
            // forever.
            from = match->Start + std::max<std::size_t>(match->Length, 1);
        }
        return;
    }
    // Built once, on the first plain search. Folding byte for byte leaves the offsets valid for
    // the unfolded line.
    static const auto fold = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            t[std::size_t(b)] = FoldByte(static_cast<unsigned char>(b));
        }
        return t;
    }();
    const std::string_view word = FoldedText;
    // Without this check the unsigned subtraction below would wrap round for a line shorter than
    // the word.
    if (word.size() > text.size()) {
        return;
    }
    const bool matchCase = Current.MatchCase;
    const auto first = static_cast<unsigned char>(word.front());
    const std::size_t last = text.size() - word.size();
    for (std::size_t at = 0; at <= last; ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        // Comparing the first byte alone rejects most positions before the inner loop starts.
        if ((matchCase ? c : fold[c]) != first) {
            continue;
        }
        std::size_t i = 1;
        while (i < word.size()) {
            const auto b = static_cast<unsigned char>(text[at + i]);
            if ((matchCase ? b : fold[b]) != static_cast<unsigned char>(word[i])) {
                break;
            }
            ++i;
        }
        if (i == word.size()) {
            Found.push_back(
                {line, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(word.size())});
            // Together with the loop's own increment this continues just after the match, so
            // matches never overlap: "aa" in "aaaa" is found at 0 and 2.
            at += word.size() - 1;
        }
    }
}

void TTextSearch::LinesDropped(std::size_t count) {
    const auto kept = std::find_if(Found.begin(), Found.end(),
                                   [count](const TFoundMatch& m) { return m.Line >= count; });
    Found.erase(Found.begin(), kept);
    for (TFoundMatch& m : Found) {
        m.Line -= count;
    }
    NextLine = NextLine > count ? NextLine - count : 0;
}

void TTextSearch::LinesPrepended(std::size_t count) {
    for (TFoundMatch& m : Found) {
        m.Line += count;
    }
    // Moving the scan position along skips the new lines and keeps the old ones from being scanned
    // twice.
    NextLine += count;
}

void TTextSearch::Cleared() {
    Found.clear();
    NextLine = 0;
}

std::vector<TFoundMatch> TTextSearch::MatchesOfLine(std::size_t line) const {
    // The binary search needs Found sorted by line, which scanning upwards and shifting all
    // matches alike preserve.
    const auto first =
        std::lower_bound(Found.begin(), Found.end(), line,
                         [](const TFoundMatch& m, std::size_t l) { return m.Line < l; });
    std::vector<TFoundMatch> out;
    for (auto it = first; it != Found.end() && it->Line == line; ++it) {
        out.push_back(*it);
    }
    return out;
}

TFindStep StepMatch(const std::vector<TFoundMatch>& matches, int current, std::size_t line,
                    std::size_t column, bool backward) {
    const int count = static_cast<int>(matches.size());
    if (count == 0) {
        return {};
    }
    // An index that no longer fits the list is treated like -1, and the caret decides instead.
    if (current >= 0 && current < count) {
        if (!backward) {
            return current + 1 < count ? TFindStep{current + 1, false} : TFindStep{0, true};
        }
        return current > 0 ? TFindStep{current - 1, false} : TFindStep{count - 1, true};
    }
    const auto before = [line, column](const TFoundMatch& m) {
        return m.Line < line || (m.Line == line && m.Start < column);
    };
    // The first match at or after the caret.
    const auto at = std::partition_point(matches.begin(), matches.end(), before);
    const int index = static_cast<int>(at - matches.begin());
    if (!backward) {
        return index < count ? TFindStep{index, false} : TFindStep{0, true};
    }
    // With matches at columns 2 and 8 of the caret's line and the caret at 8, index is 1: forward
    // gives the match at 8, backward the one at 2.
    return index > 0 ? TFindStep{index - 1, false} : TFindStep{count - 1, true};
}

std::string FindStatusText(int index, std::size_t count, bool wrapped, bool backward,
                           bool linesDropped) {
    if (count == 0 || index < 0) {
        return "No match";
    }
    std::string text = std::to_string(index + 1) + " of " + std::to_string(count);
    if (wrapped && !backward) {
        text += ", wrapped to the oldest line";
    } else if (wrapped) {
        text += ", oldest line reached, wrapped to the newest";
        if (linesDropped) {
            text += ", older lines are not in the window";
        }
    }
    return text;
}

} // namespace ivok
