// SPDX-License-Identifier: GPL-2.0-or-later
// The remembered bottom of the text window: the furthest scroll position the reader has been
// at, in rows. While the reader is there, new lines scroll the window along; once the reader
// scrolls back, new lines no longer move the text. Unknown (-1) at the start of a session.
#pragma once

#include <algorithm>

namespace ivok {

class TRememberedBottom {
public:
    // The remembered row, -1 while none is.
    int Row() const { return Bottom; }
    bool Known() const { return Bottom >= 0; }

    // A new session: nothing is remembered.
    void Forget() { Bottom = -1; }
    // The reader is at `position`: a position past the remembered one is the new bottom.
    void ReachedPosition(int position) { Bottom = std::max(Bottom, position); }
    // Whether `position` is the bottom the window follows the end from.
    bool IsAt(int position) const { return position == Bottom; }
    // Whether `position` is at the bottom or the row above it (a scroll that stopped one short).
    bool IsNear(int position) const { return position >= Bottom - 1; }
    // The reader jumped to the end: that is the bottom now.
    void JumpedTo(int position) { Bottom = position; }
    // The window followed the end to `bottom`: it is remembered unless a later one is.
    void FollowedTo(int bottom) { Bottom = std::max(Bottom, bottom); }
    // `rows` rows above went: the bottom stays on the same text.
    void RowsDropped(int rows) {
        if (Bottom > 0) {
            Bottom = std::max(0, Bottom - rows);
        }
    }
    // The text was wrapped again: the same text is at `row` now.
    void Rewrapped(int row) {
        if (Known()) {
            Bottom = row;
        }
    }

private:
    int Bottom = -1;
};

} // namespace ivok
