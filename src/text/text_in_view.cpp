// SPDX-License-Identifier: GPL-2.0-or-later
// The text window on screen: rows at the width, the scroll bar, edit batches and what a batch
// end does, painting a frame at a time, and positions to and from points.
#include "text_in.h"

#include "text_in_accessible.h"

#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTimer>

namespace ivok {
namespace {

// Space between the frame and the text, as a rich-text document leaves it.
constexpr int kMargin = 4;
// The longest time appended text waits before it is painted.
constexpr int kFrameMs = 16;

} // namespace

// --- layout ---

int TTextIn::TextWidth() const {
    // A window never shown has no width to wrap to: each line is one row until it shows.
    if (!isVisible()) {
        return 0;
    }
    return std::max(1, viewport()->width() - 2 * kMargin);
}

void TTextIn::Relayout() const {
    Layout.Update(TextWidth());
}

void TTextIn::UpdateScrollBar() {
    Relayout();
    const std::size_t lines = Store.LineCount();
    const int total = Layout.TotalRows();
    int maximum = 0;
    int page = 1;
    if (Layout.Width() <= 0) {
        maximum = std::max(0, total - 1);
        const int spacing = fontMetrics().lineSpacing();
        page = std::max(1, spacing > 0 ? viewport()->height() / spacing : 1);
    } else {
        // The rows that fit whole at the bottom: the last page.
        const int visible = viewport()->height() - kMargin - 1;
        int y = 0;
        int fromBottom = 0;
        for (std::size_t line = lines; line-- > 0;) {
            int height = 0;
            int ascent = 0;
            Layout.LineRowSize(line, &height, &ascent);
            const int rows = Layout.RowsOf(line);
            if (y + rows * height > visible) {
                fromBottom += std::max(0, (visible - y) / height);
                break;
            }
            y += rows * height;
            fromBottom += rows;
        }
        maximum = std::max(0, total - fromBottom);
        page = std::max(1, fromBottom);
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(page);
    bar->setRange(0, maximum);
}

std::vector<TVisibleRow> TTextIn::VisibleRows() const {
    Relayout();
    std::vector<TVisibleRow> rows;
    const int bottom = viewport()->height();
    const TTextLayout::TRowRef first = Layout.RowAt(verticalScrollBar()->value());
    int y = kMargin;
    for (std::size_t line = std::size_t(first.Line); line < Store.LineCount() && y < bottom;
         ++line) {
        int height = 0;
        int ascent = 0;
        Layout.LineRowSize(line, &height, &ascent);
        const int count = Layout.RowsOf(line);
        for (int row = line == std::size_t(first.Line) ? first.Row : 0; row < count && y < bottom;
             ++row) {
            rows.push_back(TVisibleRow{static_cast<int>(line), row, y, height, ascent});
            y += height;
        }
    }
    return rows;
}

int TTextIn::ScrollPosition() const {
    return Batch.Open() ? Batch.KeptPosition() : verticalScrollBar()->value();
}

void TTextIn::RewrapKeepingPlace(const std::function<void()>& change) {
    // Rows before the change, counted in full: the place of the reader and of the remembered
    // bottom as a line and the first column of their row.
    Layout.CountPending();
    struct TPlace {
        int Line = 0;
        int Column = 0;
    };
    const auto placeOf = [this](int row) {
        const TTextLayout::TRowRef ref = Layout.RowAt(row);
        const std::vector<int>& starts = Layout.RowStarts(std::size_t(ref.Line));
        return TPlace{ref.Line, starts[std::size_t(std::min(ref.Row, int(starts.size()) - 1))]};
    };
    QScrollBar* bar = verticalScrollBar();
    const int oldValue = ScrollPosition();
    const bool atBottom = oldValue >= bar->maximum();
    // Wider, then narrower again: the text that was on top at first stays there, as long as
    // the reader has not scrolled in between.
    TPlace top = placeOf(oldValue);
    if (KeptTop.Value == oldValue && KeptTop.Line >= 0 && KeptTop.Line < LineCount() &&
        top.Line == KeptTop.Line) {
        top.Column = KeptTop.Column;
    }
    const int bottomBelowTop = RememberedBottom.Row() - oldValue;
    const TPlace bottom = placeOf(std::max(RememberedBottom.Row(), 0));
    change();
    UpdateScrollBar();
    const auto rowOf = [this](TPlace place) {
        return Layout.FirstRowOf(std::size_t(place.Line)) +
               Layout.RowOfColumn(std::size_t(place.Line), place.Column);
    };
    // A reader at the end stays at the end; one who scrolled back keeps the same text on top.
    bar->setValue(atBottom ? bar->maximum() : rowOf(top));
    KeptTop = TKeptTop{bar->value(), top.Line, top.Column};
    RememberedBottom.Rewrapped(atBottom ? std::max(0, bar->value() + bottomBelowTop)
                                        : rowOf(bottom));
    if (Batch.Open()) {
        // A running batch ends at the same place, less the rows it drops.
        Batch.Rebased(bar->value());
    }
    ScheduleUpdate();
}

void TTextIn::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (TextWidth() != Layout.Width()) {
        RewrapKeepingPlace([] {});
    } else {
        UpdateScrollBar();
        ScheduleUpdate();
    }
}

void TTextIn::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (TextWidth() != Layout.Width()) {
        RewrapKeepingPlace([] {});
    }
}

// --- batches ---

void TTextIn::BeginBatch() {
    Batch.Begin(verticalScrollBar()->value());
}

void TTextIn::EndBatch() {
    if (Batch.End()) {
        FinishBatch();
    }
}

int TTextIn::SuspendBatch() {
    const int depth = Batch.Suspend();
    if (depth > 0) {
        FinishBatch();
    }
    return depth;
}

void TTextIn::ResumeBatch(int depth) {
    Batch.Resume(depth, verticalScrollBar()->value());
}

void TTextIn::FinishBatch() {
    // The scroll bar is drawn with the text, at most once a frame: a flood moves it hundreds of
    // times a second, and on X11 each of its drawings is sent to the server.
    verticalScrollBar()->setUpdatesEnabled(false);
    const int keep = Batch.KeptPosition();
    UpdateScrollBar();
    QScrollBar* bar = verticalScrollBar();
    if (Batch.EndRequested()) {
        bar->setValue(bar->maximum());
        // One scroll position per line as the original saw them: the last line's append
        // saw the bottom less that line, whatever the size of the batch.
        RememberedBottom.FollowedTo(bar->maximum() - 1);
    } else {
        // The reader keeps the same text in view when old lines go.
        bar->setValue(keep);
    }
    Batch.Finished(bar->value());
    ScheduleUpdate();
    if (Batch.NewTextFrom() >= 0) {
        AccessibleTextAppended(*this, Batch.NewTextFrom());
        Batch.NewTextTold();
        emit TextAdded();
    }
    if (OnBatchEnd) {
        OnBatchEnd();
    }
}

void TTextIn::RequestScrollToEnd() {
    Batch.RequestEnd();
    if (!Batch.Open()) {
        Batch.StartFrom(verticalScrollBar()->value());
        FinishBatch();
    }
}

// --- painting ---

void TTextIn::ScheduleUpdate() {
    if (UpdatePending) {
        return;
    }
    UpdatePending = true;
    const qint64 since = SincePaint.isValid() ? SincePaint.elapsed() : kFrameMs;
    FrameTimer->start(static_cast<int>(std::max<qint64>(0, kFrameMs - since)));
}

void TTextIn::ApplyPendingUpdate() {
    UpdatePending = false;
    verticalScrollBar()->setUpdatesEnabled(true);
    viewport()->update();
}

void TTextIn::Flush() {
    FrameTimer->stop();
    UpdatePending = false;
    verticalScrollBar()->setUpdatesEnabled(true);
    UpdateScrollBar();
    viewport()->repaint();
}

void TTextIn::scrollContentsBy(int /*dx*/, int /*dy*/) {
    ScheduleUpdate();
}

void TTextIn::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        viewport()->update();
    }
}

void TTextIn::paintEvent(QPaintEvent* event) {
    SincePaint.start();
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Active, QPalette::Base));
    // A selection shows while the window has the focus only, as a text window's does.
    std::vector<TTextDecoration> decorations;
    const std::vector<TVisibleRow> rows = VisibleRows();
    for (const ITextDecorator* decorator : Decorators) {
        decorator->Decorate(rows, decorations);
    }
    // The selection last: its colours win over the other marks.
    if (HasSelection() && hasFocus()) {
        decorations.push_back(
            TTextDecoration{SelectionStart(), SelectionEnd(),
                            palette().color(QPalette::Active, QPalette::Highlight),
                            palette().color(QPalette::Active, QPalette::HighlightedText), false});
    }
    if (!Decorators.empty()) {
        decorations = MergeDecorations(decorations);
    }
    for (const TVisibleRow& row : rows) {
        if (row.Top + row.Height < event->rect().top() || row.Top > event->rect().bottom()) {
            continue;
        }
        Painter.PaintRow(painter, row, kMargin, decorations);
    }
    for (const ITextDecorator* decorator : Decorators) {
        decorator->PaintOver(painter, rows, viewport()->width());
    }
}

void TTextIn::AddDecorator(const ITextDecorator* decorator) {
    Decorators.push_back(decorator);
    viewport()->update();
}

void TTextIn::RemoveDecorator(const ITextDecorator* decorator) {
    std::erase(Decorators, decorator);
    viewport()->update();
}

std::string_view TTextIn::LineBytes(int line) const {
    return Store.LineBytes(std::size_t(std::clamp(line, 0, LineCount() - 1)));
}

bool TTextIn::AtEnd() const {
    const QScrollBar* bar = verticalScrollBar();
    return bar->value() >= bar->maximum();
}

void TTextIn::ScrollToEnd() {
    UpdateScrollBar();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// --- geometry ---

QRect TTextIn::CharacterRect(int position) const {
    Relayout();
    position = std::clamp(position, 0, CharacterCount());
    const int line = LineOfPosition(position);
    const int column = position - static_cast<int>(Store.PositionOfLine(std::size_t(line)));
    const int row = Layout.RowOfColumn(std::size_t(line), column);
    for (const TVisibleRow& visible : VisibleRows()) {
        if (visible.Line != line || visible.Row != row) {
            continue;
        }
        const qreal left = Layout.XOfColumn(std::size_t(line), row, column);
        const std::string_view bytes = Store.LineBytes(std::size_t(line));
        qreal width = 1;
        if (column < int(bytes.size())) {
            width = std::max<qreal>(1, Layout.XOfColumn(std::size_t(line), row, column + 1) - left);
        }
        return QRectF(kMargin + left, visible.Top, width, visible.Height).toAlignedRect();
    }
    return {};
}

int TTextIn::PositionAt(QPoint point) const {
    const std::vector<TVisibleRow> rows = VisibleRows();
    if (rows.empty()) {
        return -1;
    }
    const TVisibleRow* hit = &rows.back();
    if (point.y() < rows.front().Top) {
        hit = &rows.front();
    } else {
        for (const TVisibleRow& row : rows) {
            if (point.y() < row.Top + row.Height) {
                hit = &row;
                break;
            }
        }
    }
    const int column =
        Layout.ColumnAtX(std::size_t(hit->Line), hit->Row, static_cast<float>(point.x() - kMargin));
    return static_cast<int>(Store.PositionOfLine(std::size_t(hit->Line))) + column;
}

void TTextIn::ShowPosition(int position) {
    Relayout();
    const int line = LineOfPosition(position);
    const int column = position - static_cast<int>(Store.PositionOfLine(std::size_t(line)));
    const int target =
        Layout.FirstRowOf(std::size_t(line)) + Layout.RowOfColumn(std::size_t(line), column);
    QScrollBar* bar = verticalScrollBar();
    if (target < bar->value()) {
        bar->setValue(target);
    } else if (target >= bar->value() + bar->pageStep()) {
        bar->setValue(target - bar->pageStep() + 1);
    }
}

} // namespace ivok
