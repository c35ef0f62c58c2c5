// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_links.h"

#include "link_finder.h"
#include "text_in.h"

#include <QMouseEvent>

namespace ivok {

// Finds the links in a text window's lines, has them underlined, and turns a click on one into a
// signal. The constructor registers the object as a decorator and as the viewport's event filter;
// Decorate then serves painting, while eventFilter asks AddressAt about the pointer. Both search
// the window's current text, so the only state carried between events is the place of the last
// press.
TTextLinks::TTextLinks(TTextIn& text) : QObject(&text), Text(text) {
    Text.viewport()->setMouseTracking(true);
    Text.viewport()->installEventFilter(this);
    Text.AddDecorator(this);
}

void TTextLinks::Decorate(const std::vector<TVisibleRow>& rows,
                          std::vector<TTextDecoration>& out) const {
    int last = -1;
    for (const TVisibleRow& row : rows) {
        // A line of several rows is looked at once.
        if (row.Line == last) {
            continue;
        }
        last = row.Line;
        const int start = Text.PositionOf(row.Line, 0);
        for (const TLinkSpan& link : FindLinks(Text.LineBytes(row.Line))) {
            out.push_back(TTextDecoration{
                start + int(link.Start), start + int(link.Start + link.Length), {}, {}, true});
        }
    }
}

QString TTextLinks::AddressAt(QPoint point) const {
    const int position = Text.PositionAt(point);
    if (position < 0) {
        return {};
    }
    const int line = Text.LineOfPosition(position);
    const int column = position - Text.PositionOf(line, 0);
    // The position nearest the pointer may be the one after the last character of the row:
    // the character under the pointer is the one before it when the pointer is on its right.
    const QRect box = Text.CharacterRect(position);
    // If the nearest position is column 12 with its left edge at 84 and the pointer is at 81, the
    // character meant is column 11. Column 0 has none before it.
    const int at = box.isValid() && point.x() < box.left() && column > 0 ? column - 1 : column;
    const std::string_view bytes = Text.LineBytes(line);
    const std::vector<TLinkSpan> links = FindLinks(bytes);
    const TLinkSpan* link = LinkAt(links, std::size_t(at));
    if (link == nullptr) {
        return {};
    }
    return Text.TextRange(Text.PositionOf(line, int(link->Start)),
                          Text.PositionOf(line, int(link->Start + link->Length)));
}

bool TTextLinks::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Text.viewport()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // While a button is held the cursor stays as it is, even over links.
        if (mouse->buttons() == Qt::NoButton) {
            const bool over = !AddressAt(mouse->position().toPoint()).isEmpty();
            Text.viewport()->setCursor(over ? Qt::PointingHandCursor : Qt::IBeamCursor);
        }
        break;
    }
    case QEvent::MouseButtonPress:
        PressedAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A drag that selected text is no click.
        if (mouse->button() == Qt::LeftButton && !Text.HasSelection() &&
            (mouse->position().toPoint() - PressedAt).manhattanLength() < 4) {
            // The distance adds both directions: 2 across and 1 down is a click, 2 and 2 is not.
            // What counts is the address where the button went down.
            const QString address = AddressAt(PressedAt);
            if (!address.isEmpty()) {
                emit LinkClicked(address);
            }
        }
        break;
    }
    default:
        break;
    }
    // False lets the event go on to the window, so selecting text still works.
    return false;
}

} // namespace ivok
