// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_painter.h"

#include "text_chars.h"
#include "widget_text.h"

#include <QPainter>
#include <algorithm>

namespace ivok {

// Draws one laid-out row of text from left to right. PaintRow takes the row's columns from the
// layout, then cuts them into pieces that share one look and one decoration, measuring each,
// filling its background and drawing its text. The run, the decoration and x only move forward
// from piece to piece, so each piece begins where the one before it ended.
TTextPainter::TTextPainter(const TTextStore& store, const TLookTable& looks,
                           const TTextLayout& layout)
    : Store(store), Looks(looks), Layout(layout) {}

void TTextPainter::PaintRow(QPainter& painter, const TVisibleRow& row, qreal left,
                            const std::vector<TTextDecoration>& decorations) const {
    const auto line = std::size_t(row.Line);
    const std::vector<int>& starts = Layout.RowStarts(line);
    const std::string_view bytes = Store.LineBytes(line);
    const int from = starts[std::size_t(row.Row)];
    const int to = std::size_t(row.Row) + 1 < starts.size() ? starts[std::size_t(row.Row) + 1]
                                                            : int(bytes.size());
    const auto lineStart = Store.LineStart(line);
    // Decorations count in window positions and runs in store offsets, so the line has a separate
    // base for each.
    const auto linePosition = static_cast<int>(Store.PositionOfLine(line));
    const std::span<const TTextStore::TRun> runs = Store.RunsOf(line);
    const qreal baseline = row.Top + row.Ascent;

    // The first decoration that ends after the row begins.
    auto mark =
        std::lower_bound(decorations.begin(), decorations.end(), linePosition + from,
                         [](const TTextDecoration& d, int position) { return d.End <= position; });
    float x = 0.0F;
    std::size_t run = 0;
    int c = from;
    while (c < to) {
        while (run + 1 < runs.size() && runs[run + 1].Start <= lineStart + std::size_t(c)) {
            ++run;
        }
        while (mark != decorations.end() && mark->End <= linePosition + c) {
            ++mark;
        }
        const TLookMetrics& metrics = Looks.Metrics(runs[run].Look);
        // The loop above left only a mark that ends past `c`, so its start alone decides. The end
        // is exclusive.
        const bool decorated = mark != decorations.end() && mark->Start <= linePosition + c;
        // A piece: the characters up to the next change of look, of decoration, or a tab.
        const int runEnd =
            run + 1 < runs.size() ? int(runs[run + 1].Start - lineStart) : int(bytes.size());
        // With a mark over columns 5 to 8, a piece from column 2 stops at 5 and one from column 5
        // stops at 8.
        const int markEdge = mark == decorations.end() ? to
                             : decorated               ? mark->End - linePosition
                                                       : mark->Start - linePosition;
        const int limit = std::min({to, runEnd, markEdge});
        // At least one character is taken, so the outer loop moves on; a tab is a piece of its
        // own.
        int end = c + 1;
        if (bytes[std::size_t(c)] != '\t') {
            while (end < limit && bytes[std::size_t(end)] != '\t') {
                ++end;
            }
        }
        // AdvanceAfter is also what XOfColumn and ColumnAtX add up, so painted text and pointer
        // columns agree.
        float right = x;
        for (int i = c; i < end; ++i) {
            right = AdvanceAfter(metrics, static_cast<unsigned char>(bytes[std::size_t(i)]), right);
        }
        // Filled before the text, which it would otherwise cover; a tab gets its background too.
        if (decorated && mark->Background.isValid()) {
            painter.fillRect(QRectF(left + x, row.Top, right - x, row.Height), mark->Background);
        }
        if (bytes[std::size_t(c)] != '\t') {
            const QFont& font = Looks.Font(runs[run].Look);
            const bool underline = decorated && mark->Underline;
            if (underline) {
                // A copy, as the look table's font is shared by other pieces of the same look.
                QFont underlined = font;
                underlined.setUnderline(true);
                painter.setFont(underlined);
            } else {
                painter.setFont(font);
            }
            painter.setPen(decorated && mark->Foreground.isValid()
                               ? mark->Foreground
                               : ToQColor(Store.Look(runs[run].Look).Color));
            painter.drawText(QPointF(left + x, baseline),
                             Decode(bytes.substr(std::size_t(c), std::size_t(end - c))));
        }
        x = right;
        c = end;
    }
}

} // namespace ivok
