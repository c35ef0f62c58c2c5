// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_wrap.h"

#include <limits>

namespace ivok {
namespace {

bool IsBlank(unsigned char byte) {
    return byte == ' ' || byte == '\t';
}

// The metrics of the run holding `column` (runs are few: most lines have one).
const TLookMetrics& MetricsAt(const std::vector<TWrapRun>& runs, int column) {
    std::size_t index = 0;
    while (index + 1 < runs.size() && runs[index + 1].Begin <= column) {
        ++index;
    }
    return *runs[index].Metrics;
}

// Walks the line once and calls `newRow(column)` at every row after the first.
template <typename NewRow>
void Wrap(std::string_view bytes, const std::vector<TWrapRun>& runs, float width, NewRow newRow) {
    if (width <= 0.0F || bytes.empty() || runs.empty()) {
        return;
    }
    const int length = static_cast<int>(bytes.size());
    std::size_t runIndex = 0;
    const TLookMetrics* metrics = runs[0].Metrics;
    int nextRunBegin = runs.size() > 1 ? runs[1].Begin : std::numeric_limits<int>::max();
    float x = 0.0F;
    int rowStart = 0;
    int breakAt = -1; // where a new row may begin: just after the last blank of this row
    for (int i = 0; i < length; ++i) {
        while (i >= nextRunBegin) {
            ++runIndex;
            metrics = runs[runIndex].Metrics;
            nextRunBegin = runIndex + 1 < runs.size() ? runs[runIndex + 1].Begin
                                                      : std::numeric_limits<int>::max();
        }
        const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        const float next = AdvanceAfter(*metrics, byte, x);
        if (IsBlank(byte)) {
            // Blanks hang past the edge; a row may begin after them.
            x = next;
            breakAt = i + 1;
            continue;
        }
        if (next <= width || i == rowStart) {
            x = next;
            continue;
        }
        rowStart = breakAt > rowStart ? breakAt : i;
        newRow(rowStart);
        x = 0.0F;
        for (int j = rowStart; j < i; ++j) {
            x = AdvanceAfter(MetricsAt(runs, j), static_cast<unsigned char>(bytes[std::size_t(j)]),
                             x);
        }
        breakAt = -1;
        float again = AdvanceAfter(*metrics, byte, x);
        if (again > width && i > rowStart) {
            // The word carried over is itself wider than the row: it breaks here as well.
            rowStart = i;
            newRow(rowStart);
            again = AdvanceAfter(*metrics, byte, 0.0F);
        }
        x = again;
    }
}

} // namespace

void WrapLine(std::string_view bytes, const std::vector<TWrapRun>& runs, float width,
              std::vector<int>& rowStarts) {
    rowStarts.assign(1, 0);
    Wrap(bytes, runs, width, [&rowStarts](int column) { rowStarts.push_back(column); });
}

int CountRows(std::string_view bytes, const std::vector<TWrapRun>& runs, float width) {
    int rows = 1;
    Wrap(bytes, runs, width, [&rows](int) { ++rows; });
    return rows;
}

} // namespace ivok
