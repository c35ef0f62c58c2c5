// SPDX-License-Identifier: GPL-2.0-or-later
// Where the text window's lines break into rows at the current width. The first row of every
// line is kept (a line's rows are counted once, when it comes or the width changes); where the
// rows of a line begin is worked out only for lines on screen and kept per line until the
// width, the face or the line changes, so painting never wraps a line again for each row.
#pragma once

#include "text_looks.h"
#include "text_store.h"
#include "text_wrap.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ivok {

class TTextLayout {
public:
    struct TRowRef {
        int Line = 0;
        int Row = 0;
    };

    TTextLayout(const TTextStore& store, const TLookTable& looks);

    // The width the rows are counted for (0 or less: no wrapping), -1 before any.
    int Width() const { return RowWidth; }
    // Brings the row counts up to date with the store and `width`; cheap when nothing changed.
    void Update(int width);
    // Counts the rows of every line not counted yet, at the width the layout has.
    void CountPending();
    // Every line is wrapped again (a new face).
    void Invalidate();
    // The last line may change: it is wrapped again.
    void LastLineChanging();
    // The oldest `lines` lines left the store; returns how many rows they had.
    int DropFront(std::size_t lines);
    // A line came in front of the first: every line is counted again.
    void Prepended();
    // The store is back to one empty line.
    void Clear();

    int TotalRows() const;
    int FirstRowOf(std::size_t line) const { return static_cast<int>(RowStart[line]); }
    int RowsOf(std::size_t line) const {
        return static_cast<int>(RowStart[line + 1] - RowStart[line]);
    }
    // The line and row within it of the window's `row`, clamped to the text.
    TRowRef RowAt(int row) const;

    // Where the rows of `line` begin (columns; the first is 0). Valid until the next call.
    const std::vector<int>& RowStarts(std::size_t line) const;
    // The row of `line` that holds `column`.
    int RowOfColumn(std::size_t line, int column) const;
    // The x of `column` within `row` of `line`, from the row's left edge.
    float XOfColumn(std::size_t line, int row, int column) const;
    // The column nearest to `x` within `row` of `line`.
    int ColumnAtX(std::size_t line, int row, float x) const;
    // The tallest look of a line gives the height and baseline of each of its rows.
    void LineRowSize(std::size_t line, int* height, int* ascent) const;

private:
    // The runs of `line` with their widths, ready for wrapping (valid until the next call).
    const std::vector<TWrapRun>& WrapRunsOf(std::size_t line) const;
    int CountRowsOf(std::size_t line) const;
    void CountFrom(std::size_t firstLine);
    void ForgetRowStarts() const;

    const TTextStore& Store;
    const TLookTable& Looks;
    int RowWidth = -1;
    std::vector<std::uint32_t> RowStart{0, 1}; // per line; one more entry: the total
    std::size_t Known = 0;                     // lines counted so far (the last may change)
    mutable std::vector<TWrapRun> ScratchRuns;
    // Row starts of the lines lately on screen, by the line's number since the last clear (a
    // number dropping lines do not change).
    mutable std::unordered_map<std::size_t, std::vector<int>> Wrapped;
    std::size_t LinesDropped = 0;
};

} // namespace ivok
