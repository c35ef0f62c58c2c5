// SPDX-License-Identifier: GPL-2.0-or-later
// The text window's pointer and keys: selecting by dragging, by words and by lines, copying,
// reading with the caret keys, and passing typing on to the input line.
#include "text_in.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <limits>

namespace ivok {

// Finds the word, or the run between two word breaks, that holds the position, and returns it as
// window positions. The search sees the text of one line, so a result never crosses a line break.
// In "foo bar" the breaks are at 0, 3, 4 and 7, so column 5 gives 4 to 7 and column 3 gives the
// space, 3 to 4. On an empty line both ends are the line's start.
void TTextIn::SelectWordAt(int position, int* start, int* end) const {
    const int line = LineOfPosition(position);
    const auto lineStart = static_cast<int>(Store.PositionOfLine(std::size_t(line)));
    const QString text = LineText(line);
    const int column = std::clamp(position - lineStart, 0, int(text.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(column);
    int from = column;
    int to = column;
    // A column already on a break starts its own word, so there is nothing to look back for. The
    // end of the line is also a break but no word starts there, so it takes the last word: column
    // 7 of "foo bar" gives 4 to 7.
    if (!finder.isAtBoundary() || column == text.size()) {
        from = finder.toPreviousBoundary();
        finder.setPosition(column);
    }
    to = finder.toNextBoundary();
    // The finder returns -1 when no break lies in that direction; the line's own ends stand in for
    // it.
    if (from < 0) {
        from = 0;
    }
    if (to < 0) {
        to = int(text.size());
    }
    *start = lineStart + from;
    *end = lineStart + to;
}

void TTextIn::ExtendSelectionTo(int position) {
    // PositionAt gives -1 when no row is visible; the selection then stays as it was.
    if (position < 0) {
        return;
    }
    if (!Selection.WordDrag()) {
        SetSelection(Selection.Anchor(), position);
        return;
    }
    int start = 0;
    int end = 0;
    SelectWordAt(position, &start, &end);
    // The new ends are worked out on a copy, so that the live selection changes here through
    // SetSelection alone.
    TTextSelection words = Selection;
    words.DragOverWord(start, end);
    SetSelection(words.Anchor(), words.Caret());
}

void TTextIn::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    const int position = PositionAt(at);
    if (position < 0) {
        return;
    }
    // A word drag outlives the release that ends it, so each new left press that hits text goes
    // back to selecting by character.
    Selection.StopWordDrag();
    Dragging = true;
    const bool tripleClick =
        SinceDoubleClick.isValid() &&
        SinceDoubleClick.elapsed() < QApplication::doubleClickInterval() &&
        (at - DoubleClickAt).manhattanLength() < QApplication::startDragDistance();
    // The double click counts once: a fourth quick press places the caret instead of taking the
    // line again.
    SinceDoubleClick.invalidate();
    if (tripleClick) {
        // A third click takes the whole line.
        const int line = LineOfPosition(position);
        SetSelection(PositionOf(line, 0), PositionOf(line, std::numeric_limits<int>::max()));
    } else if ((event->modifiers() & Qt::ShiftModifier) != 0) {
        SetSelection(Selection.Anchor(), position);
    } else {
        // Both ends at one position make an empty selection, whose anchor a following drag extends
        // from.
        SetSelection(position, position);
    }
    event->accept();
}

// The view scrolls before the point is turned into a position, so the selection reaches the row
// that has just come into view. PositionAt takes a point above or below the rows as the nearest
// visible row.
void TTextIn::DragTo(QPoint at) {
    QScrollBar* bar = verticalScrollBar();
    // Held past an edge, the pointer scrolls the text along, a row at a time.
    const bool outside = at.y() < 0 || at.y() > viewport()->height();
    if (at.y() < 0) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    } else if (at.y() > viewport()->height()) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    ExtendSelectionTo(PositionAt(at));
    DragPoint = at;
    // A pointer held still sends no move events, so a timer runs while it is outside. Starting a
    // running timer would begin its wait anew, and steady movement could then hold it off.
    if (outside && !DragScroll->isActive()) {
        DragScroll->start();
    } else if (!outside) {
        DragScroll->stop();
    }
}

void TTextIn::mouseMoveEvent(QMouseEvent* event) {
    if (!Dragging || (event->buttons() & Qt::LeftButton) == 0) {
        return;
    }
    DragTo(event->position().toPoint());
    event->accept();
}

void TTextIn::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const int position = PositionAt(event->position().toPoint());
    if (position < 0) {
        return;
    }
    int start = 0;
    int end = 0;
    SelectWordAt(position, &start, &end);
    SetSelection(start, end);
    // Qt sends this event in place of the second press, so the drag has to be started here as
    // well. The time and place kept below let mousePressEvent recognise a third click.
    Selection.StartWordDrag(start, end);
    Dragging = true;
    SinceDoubleClick.start();
    DoubleClickAt = event->position().toPoint();
    event->accept();
}

void TTextIn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Dragging = false;
        DragScroll->stop();
        QClipboard* clipboard = QApplication::clipboard();
        // Only platforms with a separate selection clipboard, such as X11, get the text here. A
        // plain click selects nothing and leaves that clipboard's contents alone.
        if (HasSelection() && clipboard->supportsSelection()) {
            clipboard->setText(SelectedText(), QClipboard::Selection);
        }
    }
    event->accept();
    emit MouseUp(event->button(), viewport()->mapTo(this, event->position().toPoint()));
}

void TTextIn::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy ||
        (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier)) {
        Copy();
        event->accept();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        SelectAll();
        event->accept();
        return;
    }
    // Shift and the keypad flag are left out, so capitals and keypad digits still count as typing,
    // while Ctrl, Alt and Meta combinations do not.
    const Qt::KeyboardModifiers commands =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool printable =
        commands == Qt::NoModifier && !event->text().isEmpty() && event->text().front().isPrint();
    // Backspace edits the line being typed, as every other typing key does.
    const bool backspace = commands == Qt::NoModifier && event->key() == Qt::Key_Backspace;
    if (enter || printable || backspace) {
        emit TypingKey(event);
        event->accept();
        return;
    }
    const int moved = ReadingCaretTarget(event->key(), event->modifiers());
    // Position 0 is a real target, the start of the text; only -1 means that the key does not move
    // the caret and goes on to the scroll area.
    if (moved >= 0) {
        const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
        SetSelection(extend ? Selection.Anchor() : moved, moved);
        ShowPosition(moved);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Up, Down and the page keys move by stored lines, not by wrapped rows. The column comes from the
// caret each time and is not remembered: going from column 12 over a line of 5 characters leaves
// the caret at column 5 on the lines after it. With 25 rows in view a page is 24 lines.
int TTextIn::ReadingCaretTarget(int key, Qt::KeyboardModifiers modifiers) const {
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const int count = CharacterCount();
    const int caret = Selection.Caret();
    const int line = LineOfPosition(caret);
    const int column = caret - PositionOf(line, 0);
    const auto onLine = [this](int target, int column) {
        // The clamp needs at least one line. Up on the first line and Down on the last stay on
        // that line at the same column.
        target = std::clamp(target, 0, LineCount() - 1);
        return PositionOf(target, 0) + std::min(column, static_cast<int>(LineText(target).size()));
    };
    // A page is as many lines as rows show, at least one.
    const int page = std::max(1, static_cast<int>(VisibleRows().size()) - 1);
    switch (key) {
    case Qt::Key_Left:
        // A line break counts as one position, so Left at the start of a line lands at the end of
        // the line before.
        return std::max(0, caret - 1);
    case Qt::Key_Right:
        return std::min(count, caret + 1);
    case Qt::Key_Up:
        return onLine(line - 1, column);
    case Qt::Key_Down:
        return onLine(line + 1, column);
    case Qt::Key_PageUp:
        return onLine(line - page, column);
    case Qt::Key_PageDown:
        return onLine(line + page, column);
    case Qt::Key_Home:
        return ctrl ? 0 : PositionOf(line, 0);
    case Qt::Key_End:
        return ctrl ? count : PositionOf(line, 0) + static_cast<int>(LineText(line).size());
    default:
        return -1;
    }
}

void TTextIn::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Reached from the keyboard with the view at the newest line and the caret never placed,
    // the reader starts on the newest line, not on the oldest one far out of view.
    const QScrollBar* bar = verticalScrollBar();
    if (event->reason() != Qt::MouseFocusReason && !HasSelection() && CursorPosition() == 0 &&
        LineCount() > 1 && bar->value() >= bar->maximum()) {
        const int newest = PositionOf(LineCount() - 1, 0);
        SetSelection(newest, newest);
    }
    // paintEvent draws the selection only while the window has the focus, so gaining or losing the
    // focus needs a repaint when something is selected.
    if (HasSelection()) {
        viewport()->update();
    }
}

void TTextIn::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    if (HasSelection()) {
        viewport()->update();
    }
}

} // namespace ivok
