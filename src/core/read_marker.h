// SPDX-License-Identifier: GPL-2.0-or-later
// The "read up to here" marker of the conversation window. When the window loses the focus
// (another window, hidden, minimised) with the view at the bottom, the last line is marked as
// read; losing the focus while scrolled back keeps the old mark, since the user has not read to
// the bottom since. The mark is drawn only when newer lines arrived after it, follows the lines
// the window drops, and goes with a clear.
#pragma once

#include <cstddef>
#include <optional>

namespace ivok {

class TReadMarker {
public:
    // `lineCount` is how many lines the window holds (the last one is `lineCount - 1`).
    void FocusLost(bool atBottom, std::size_t lineCount);
    void LinesDropped(std::size_t count);
    // `count` lines came in front of the oldest.
    void LinesPrepended(std::size_t count) {
        if (Mark) {
            *Mark += count;
        }
    }
    void Cleared() { Mark.reset(); }

    // The line under which the marker is drawn, when it is drawn at all.
    std::optional<std::size_t> DrawnUnder(std::size_t lineCount) const;
    // Where the key jumps: the first line after the mark, when the mark is drawn.
    std::optional<std::size_t> JumpTarget(std::size_t lineCount) const;

private:
    std::optional<std::size_t> Mark; // the last line read
};

} // namespace ivok
