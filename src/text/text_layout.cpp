// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_layout.h"

#include <algorithm>

namespace ivok {
namespace {

// More lines than a screen shows: the kept row starts are forgotten past this many.
constexpr std::size_t kWrappedKept = 1024;

// The run holding byte `at`, looking forward from `run` (a row is walked left to right).
std::size_t RunHolding(std::span<const TTextStore::TRun> runs, std::size_t run, std::size_t at) {
    // Only moves forward: an `at` before `run` leaves `run` as it is, so a walk must pass rising
    // offsets.
    while (run + 1 < runs.size() && runs[run + 1].Start <= at) {
        ++run;
    }
    return run;
}

} // namespace

TTextLayout::TTextLayout(const TTextStore& store, const TLookTable& looks)
    : Store(store), Looks(looks) {}

const std::vector<TWrapRun>& TTextLayout::WrapRunsOf(std::size_t line) const {
    const std::size_t start = Store.LineStart(line);
    ScratchRuns.clear();
    for (const TTextStore::TRun& run : Store.RunsOf(line)) {
        // Wrapping wants run starts counted from the line's own start: a run at 105 in a line that
        // starts at 100 becomes 5. The metrics pointers last until the look table forgets its
        // looks.
        ScratchRuns.push_back(
            TWrapRun{static_cast<int>(run.Start - start), &Looks.Metrics(run.Look)});
    }
    return ScratchRuns;
}

int TTextLayout::CountRowsOf(std::size_t line) const {
    const std::string_view bytes = Store.LineBytes(line);
    if (RowWidth <= 0 || bytes.empty()) {
        return 1;
    }
    return CountRows(bytes, WrapRunsOf(line), static_cast<float>(RowWidth));
}

// Builds running sums: lines of 1, 3 and 2 rows give RowStart 0, 1, 4, 6, the last being the
// total. The entry for `firstLine` must already be right, as the later sums build on it.
void TTextLayout::CountFrom(std::size_t firstLine) {
    const std::size_t lines = Store.LineCount();
    RowStart.resize(lines + 1);
    RowStart[0] = 0;
    for (std::size_t line = firstLine; line < lines; ++line) {
        RowStart[line + 1] = RowStart[line] + static_cast<std::uint32_t>(CountRowsOf(line));
    }
    Known = lines;
}

void TTextLayout::CountPending() {
    if (Known < Store.LineCount() || RowStart.size() != Store.LineCount() + 1) {
        CountFrom(std::min(Known, Store.LineCount()));
    }
}

void TTextLayout::Update(int width) {
    if (width != RowWidth) {
        RowWidth = width;
        Known = 0;
        ForgetRowStarts();
    }
    CountPending();
}

void TTextLayout::Invalidate() {
    RowWidth = -1;
    Known = 0;
    ForgetRowStarts();
}

// Has to run while the line about to change is still the last in the store: Known steps back to
// it, so it and the lines added after it are counted next time.
void TTextLayout::LastLineChanging() {
    const std::size_t last = Store.LineCount() - 1;
    Known = std::min(Known, last);
    Wrapped.erase(LinesDropped + last);
}

// With RowStart 0, 1, 4, 6, dropping one line gives a shift of 1 and leaves 0, 3, 5, so the first
// kept line begins at row 0 again.
int TTextLayout::DropFront(std::size_t lines) {
    // The rows of the lines about to go were counted before they went.
    const std::uint32_t shift = RowStart[std::min(lines, RowStart.size() - 1)];
    RowStart.erase(RowStart.begin(), RowStart.begin() + static_cast<std::ptrdiff_t>(lines));
    for (std::uint32_t& start : RowStart) {
        start -= shift;
    }
    Known = Known > lines ? Known - lines : 0;
    // Raised before the erase, which compares keys with the new value. A kept line's number falls
    // by as much as LinesDropped rises, so its key stays the same.
    LinesDropped += lines;
    std::erase_if(Wrapped, [this](const auto& entry) { return entry.first < LinesDropped; });
    return static_cast<int>(shift);
}

void TTextLayout::Prepended() {
    // The old lines now have higher numbers while LinesDropped stays, so the kept keys would name
    // the wrong lines.
    Known = 0;
    ForgetRowStarts();
}

void TTextLayout::Clear() {
    RowStart.assign(2, 0);
    Known = 0;
    LinesDropped = 0;
    ForgetRowStarts();
}

void TTextLayout::ForgetRowStarts() const {
    Wrapped.clear();
}

// Needs the counts up to date: the store's line count is the index into RowStart.
int TTextLayout::TotalRows() const {
    return static_cast<int>(RowStart[Store.LineCount()]);
}

TTextLayout::TRowRef TTextLayout::RowAt(int row) const {
    const std::size_t lines = Store.LineCount();
    row = std::clamp(row, 0, std::max(0, static_cast<int>(RowStart[lines]) - 1));
    // The last line whose first row is at or before `row`.
    const auto it =
        std::upper_bound(RowStart.begin(), RowStart.begin() + static_cast<std::ptrdiff_t>(lines),
                         static_cast<std::uint32_t>(row));
    const auto line = static_cast<int>(it - RowStart.begin()) - 1;
    return TRowRef{std::max(line, 0), row - static_cast<int>(RowStart[std::size_t(line)])};
}

const std::vector<int>& TTextLayout::RowStarts(std::size_t line) const {
    const std::size_t key = LinesDropped + line;
    const auto found = Wrapped.find(key);
    if (found != Wrapped.end()) {
        return found->second;
    }
    // Emptied before the new entry is made, as clearing afterwards would destroy the vector
    // `starts` refers to. References handed out earlier end here.
    if (Wrapped.size() >= kWrappedKept) {
        Wrapped.clear();
    }
    std::vector<int>& starts = Wrapped[key];
    const std::string_view bytes = Store.LineBytes(line);
    // The same test as in CountRowsOf, so both give such a line one row.
    if (RowWidth <= 0 || bytes.empty()) {
        starts.assign(1, 0);
    } else {
        WrapLine(bytes, WrapRunsOf(line), static_cast<float>(RowWidth), starts);
    }
    return starts;
}

int TTextLayout::RowOfColumn(std::size_t line, int column) const {
    const std::vector<int>& starts = RowStarts(line);
    int row = 0;
    // A column equal to a row's start belongs to that row: with starts 0, 10, 20, column 9 is in
    // row 0 and column 10 in row 1.
    while (std::size_t(row) + 1 < starts.size() && starts[std::size_t(row) + 1] <= column) {
        ++row;
    }
    return row;
}

float TTextLayout::XOfColumn(std::size_t line, int row, int column) const {
    const std::vector<int>& starts = RowStarts(line);
    const int from = starts[std::size_t(std::clamp(row, 0, int(starts.size()) - 1))];
    const std::string_view bytes = Store.LineBytes(line);
    const auto lineStart = Store.LineStart(line);
    const std::span<const TTextStore::TRun> runs = Store.RunsOf(line);
    float x = 0.0F;
    std::size_t run = 0;
    for (int c = from; c < column && c < int(bytes.size()); ++c) {
        run = RunHolding(runs, run, lineStart + std::size_t(c));
        x = AdvanceAfter(Looks.Metrics(runs[run].Look),
                         static_cast<unsigned char>(bytes[std::size_t(c)]), x);
    }
    return x;
}

int TTextLayout::ColumnAtX(std::size_t line, int row, float x) const {
    const std::vector<int>& starts = RowStarts(line);
    const auto r = std::size_t(std::clamp(row, 0, int(starts.size()) - 1));
    const std::string_view bytes = Store.LineBytes(line);
    const int from = starts[r];
    const int to = r + 1 < starts.size() ? starts[r + 1] : int(bytes.size());
    const bool wrapped = r + 1 < starts.size();
    const auto lineStart = Store.LineStart(line);
    const std::span<const TTextStore::TRun> runs = Store.RunsOf(line);
    float left = 0.0F;
    std::size_t run = 0;
    for (int c = from; c < to; ++c) {
        run = RunHolding(runs, run, lineStart + std::size_t(c));
        const float right = AdvanceAfter(Looks.Metrics(runs[run].Look),
                                         static_cast<unsigned char>(bytes[std::size_t(c)]), left);
        // The middle of a character divides its two sides: with characters 10 wide, x 14 gives
        // column 1 and x 16 gives column 2.
        if (x < (left + right) / 2) {
            return c;
        }
        left = right;
    }
    // Past the end of a wrapped row: before the first character of the next row, which a
    // blank ends; the end of the last row is the end of the line.
    if (wrapped && to > from) {
        // For a row of columns 0 to 3 that ends in a blank, the result is 3; RowOfColumn would put
        // column 4 in the next row.
        return to - 1 >= from && (bytes[std::size_t(to - 1)] == ' ') ? to - 1 : to;
    }
    return to;
}

void TTextLayout::LineRowSize(std::size_t line, int* height, int* ascent) const {
    int h = 0;
    int a = 0;
    // Height and ascent are each the largest found, perhaps from different looks: 16 with 12 and
    // 14 with 13 give 16 and 13.
    for (const TTextStore::TRun& run : Store.RunsOf(line)) {
        const TLookMetrics& metrics = Looks.Metrics(run.Look);
        h = std::max(h, metrics.Height);
        a = std::max(a, metrics.Ascent);
    }
    *height = std::max(h, 1);
    *ascent = a;
}

} // namespace ivok
