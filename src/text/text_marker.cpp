// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_marker.h"

#include "text_in.h"

#include <QEvent>
#include <QPainter>

namespace ivok {

// Keeps a reading marker in step with a text window and draws it as a thin line. Loss of
// activation reaches WindowLeft through eventFilter, which passes on the line count and whether
// the view was at the end; the window's signals for dropped, prepended and cleared lines adjust
// the same Marker. PaintOver and JumpToMarker then ask it for a line number.
TTextMarker::TTextMarker(TTextIn& text) : QObject(&text), Text(text) {
    Text.AddDecorator(this);
    // The activation of the window the text sits in, whichever it is.
    Text.installEventFilter(this);
    connect(&Text, &TTextIn::LinesDropped, this, [this](std::size_t count, std::size_t prepended) {
        Marker.LinesDropped(count);
        Marker.LinesPrepended(prepended);
    });
    connect(&Text, &TTextIn::Cleared, this, [this] { Marker.Cleared(); });
}

int TTextMarker::MarkerLine() const {
    const auto under = Marker.DrawnUnder(std::size_t(Text.LineCount()));
    return under ? int(*under) : -1;
}

bool TTextMarker::JumpToMarker() {
    const auto target = Marker.JumpTarget(std::size_t(Text.LineCount()));
    if (!target) {
        return false;
    }
    const int position = Text.PositionOf(int(*target), 0);
    Text.SetSelection(position, position);
    Text.ShowPosition(position);
    return true;
}

void TTextMarker::WindowLeft() {
    Marker.FocusLost(Text.AtEnd(), std::size_t(Text.LineCount()));
    Text.viewport()->update();
}

// Nothing to mark in the text itself: the line is drawn by PaintOver.
void TTextMarker::Decorate(const std::vector<TVisibleRow>& /*rows*/,
                           std::vector<TTextDecoration>& /*out*/) const {}

void TTextMarker::PaintOver(QPainter& painter, const std::vector<TVisibleRow>& rows,
                            int width) const {
    const int line = MarkerLine();
    if (line < 0) {
        return;
    }
    // Under the last row of the marked line.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->Line == line) {
            // The last pixel inside the row: a top of 40 and a height of 16 give 55.
            const int y = it->Top + it->Height - 1;
            painter.setPen(QPen(Text.palette().color(QPalette::Active, QPalette::Highlight), 1));
            painter.drawLine(0, y, width, y);
            return;
        }
    }
}

bool TTextMarker::eventFilter(QObject* watched, QEvent* event) {
    // ActivationChange comes on gaining activation too, so the window's state tells which it was.
    if (watched == &Text && event->type() == QEvent::ActivationChange && !Text.isActiveWindow()) {
        WindowLeft();
    }
    return false;
}

} // namespace ivok
