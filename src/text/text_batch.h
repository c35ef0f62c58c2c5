// SPDX-License-Identifier: GPL-2.0-or-later
// An edit batch of the text window: batches nest, and only the outermost end lays out,
// scrolls and tells assistive software once. The scroll position the append rules see is the
// one the batch started from, less the rows that dropped lines took with them.
#pragma once

#include <algorithm>

namespace ivok {

class TTextBatch {
public:
    // Opens a batch; returns whether it is the outermost, started at scroll `value`.
    bool Begin(int value) {
        if (Depth++ > 0) {
            return false;
        }
        ScrollBase = value;
        DroppedRows = 0;
        ToEnd = false;
        return true;
    }
    // Closes a batch; returns whether it was the outermost.
    bool End() {
        if (Depth == 0) {
            return false;
        }
        return --Depth == 0;
    }
    // Ends every open batch, returning how many were open (to resume them at that depth).
    int Suspend() {
        const int depth = Depth;
        Depth = 0;
        return depth;
    }
    void Resume(int depth, int value) {
        if (depth > 0 && Depth == 0) {
            Begin(value);
            Depth = depth;
        }
    }
    bool Open() const { return Depth > 0; }

    // The scroll position the batch keeps: where it started, less the rows dropped since.
    int KeptPosition() const { return std::max(0, ScrollBase - DroppedRows); }
    void RowsDropped(int rows) { DroppedRows += rows; }
    // The text was laid out again: the batch now ends at `value`, less the rows it drops.
    void Rebased(int value) { ScrollBase = value + DroppedRows; }
    // The batch ended at `value`: a batch reopened later starts there.
    void Finished(int value) {
        ToEnd = false;
        DroppedRows = 0;
        ScrollBase = value;
    }
    void StartFrom(int value) { ScrollBase = value; }

    // The end of the batch shows the end of the text.
    void RequestEnd() { ToEnd = true; }
    bool EndRequested() const { return ToEnd; }

    // Where the batch's new text begins, for assistive software (-1 before any).
    int NewTextFrom() const { return AppendedFrom; }
    void TextAddedAt(int position) {
        if (AppendedFrom < 0) {
            AppendedFrom = position;
        }
    }
    void TextDropped(int chars) {
        if (AppendedFrom >= 0) {
            AppendedFrom = std::max(0, AppendedFrom - chars);
        }
    }
    void NewTextTold() { AppendedFrom = -1; }

private:
    int Depth = 0;
    int ScrollBase = 0;
    int DroppedRows = 0;
    bool ToEnd = false;
    int AppendedFrom = -1;
};

} // namespace ivok
