// SPDX-License-Identifier: GPL-2.0-or-later
// Searching the conversation window: every match of a word (or, opt-in, a regular expression)
// over the lines the window holds, with or without regard to case. The search runs in slices of
// a byte budget so the window can stop between them and the keyboard never waits; the lines it
// has not reached yet (new ones arriving included) are picked up by the next slice. Lines the
// window drops shift the matches found. Going to the next or previous match wraps round, and the
// words shown for it ("3 of 41") are made here.
#pragma once

#include "pattern_engine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

struct TFindQuery {
    std::string Text; // Windows-1252
    bool MatchCase = false;
    bool Regex = false;
    bool operator==(const TFindQuery&) const = default;
};

struct TFoundMatch {
    std::size_t Line = 0;
    std::uint32_t Start = 0; // byte offset in the line
    std::uint32_t Length = 0;
    bool operator==(const TFoundMatch&) const = default;
};

class TTextSearch {
public:
    using TLineSource = std::function<std::string_view(std::size_t line)>;

    // Starts over with `query`. Returns "" or, for an expression the engine refuses, the words
    // to show ("Bad expression: " and the reason); the search then finds nothing.
    std::string Start(const TFindQuery& query, const IPatternEngine* engine);
    void Stop();
    bool Active() const { return Running; }
    const TFindQuery& Query() const { return Current; }

    // Scans from where the last slice stopped towards `lineCount`, at least one line and about
    // `byteBudget` bytes. True once every line below `lineCount` has been scanned.
    bool Step(const TLineSource& lines, std::size_t lineCount, std::size_t byteBudget);
    bool Done(std::size_t lineCount) const { return !Running || NextLine >= lineCount; }

    // The window dropped its `count` oldest lines.
    void LinesDropped(std::size_t count);
    // `count` lines came in front of the oldest (they are not searched).
    void LinesPrepended(std::size_t count);
    // The window was emptied.
    void Cleared();

    const std::vector<TFoundMatch>& Matches() const { return Found; }
    // The matches of one line (for painting the visible rows), in order.
    std::vector<TFoundMatch> MatchesOfLine(std::size_t line) const;
    // How many lines, from the oldest, have been scanned.
    std::size_t ScannedLines() const { return NextLine; }

private:
    void ScanLine(std::string_view text, std::size_t line);

    TFindQuery Current;
    std::string FoldedText;
    std::unique_ptr<ICompiledPattern> Pattern;
    std::vector<TFoundMatch> Found;
    std::size_t NextLine = 0;
    bool Running = false;
};

// Where the next or previous match is, from the current one (`current`, -1 when none) or, with
// none, from `line`/`column` (the caret): forward the first match at or after it, backward the
// last one before it. `Wrapped` tells that the step went round the end or the start.
struct TFindStep {
    int Index = -1; // -1: no match at all
    bool Wrapped = false;
    bool operator==(const TFindStep&) const = default;
};
TFindStep StepMatch(const std::vector<TFoundMatch>& matches, int current, std::size_t line,
                    std::size_t column, bool backward);

// The words the find bar shows and says: "3 of 41"; "No match"; a wrap forward adds
// ", wrapped to the oldest line"; a wrap backward adds ", oldest line reached, wrapped to the
// newest", and with lines already dropped from the window ", older lines are not in the window"
// too. `index` counts from 0.
std::string FindStatusText(int index, std::size_t count, bool wrapped, bool backward,
                           bool linesDropped);

} // namespace ivok
