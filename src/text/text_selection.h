// SPDX-License-Identifier: GPL-2.0-or-later
// The text window's one selection: the anchor stays where it was set, the caret is the end
// that moves. Dropped text shifts both; a word drag keeps the word it started on.
#pragma once

#include <algorithm>

namespace ivok {

class TTextSelection {
public:
    int Anchor() const { return AnchorAt; }
    int Caret() const { return CaretAt; }
    bool Any() const { return AnchorAt != CaretAt; }
    int Start() const { return std::min(AnchorAt, CaretAt); }
    int End() const { return std::max(AnchorAt, CaretAt); }

    // Returns whether anything changed.
    bool Set(int anchor, int caret) {
        if (anchor == AnchorAt && caret == CaretAt) {
            return false;
        }
        AnchorAt = anchor;
        CaretAt = caret;
        return true;
    }
    // The first `chars` characters went: the selection and the reading caret move with their
    // text (what of it went is gone), so a reader keeps their place while old lines go.
    void TextDropped(int chars) {
        AnchorAt -= chars;
        CaretAt -= chars;
        if (AnchorAt < 0 && CaretAt < 0) {
            AnchorAt = CaretAt = 0;
        } else {
            AnchorAt = std::max(AnchorAt, 0);
            CaretAt = std::max(CaretAt, 0);
        }
    }
    void Reset() { AnchorAt = CaretAt = 0; }

    // A double click took the word from `start` to `end`; a drag then goes by whole words.
    void StartWordDrag(int start, int end) {
        WordStart = start;
        WordEnd = end;
        ByWords = true;
    }
    void StopWordDrag() { ByWords = false; }
    bool WordDrag() const { return ByWords; }
    // The selection a word drag makes when the pointer is over the word `start` to `end`:
    // the first word and the one under the pointer, whichever side it is on.
    void DragOverWord(int start, int end) {
        if (start < WordStart) {
            Set(WordEnd, start);
        } else {
            Set(WordStart, std::max(end, WordEnd));
        }
    }

private:
    int AnchorAt = 0;
    int CaretAt = 0;
    bool ByWords = false;
    int WordStart = 0;
    int WordEnd = 0;
};

} // namespace ivok
