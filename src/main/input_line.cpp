// SPDX-License-Identifier: GPL-2.0-or-later
#include "input_line.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QTextCursor>

namespace ivok {

// Sets up a plain text editor as a single visible line, disabled until its owner enables it. Keys
// arrive by focus or through TypeKey and pass one filter, which leaves some to the window; each
// text change, typed or pasted, is then cut to the length limit.
TInputLine::TInputLine(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("TextSend");
    setAccessibleName(QStringLiteral("Message to send"));
    setFixedHeight(kHeight);
    QFont font(QStringLiteral("Courier New"));
    if (!QFontDatabase::hasFamily(font.family())) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    font.setPointSize(9);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setTabChangesFocus(false);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    document()->setDocumentMargin(1);
    setEnabled(false);
    connect(this, &QPlainTextEdit::textChanged, this, &TInputLine::KeepWithinLimit);
}

// Calls the key handler directly, so forwarded keys meet the same filter as focused ones; while
// the line is disabled they are dropped.
void TInputLine::TypeKey(QKeyEvent* event) {
    if (isEnabled()) {
        keyPressEvent(event);
    }
}

void TInputLine::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool paneKey = (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
                         (event->modifiers() & Qt::ControlModifier) != 0;
    // Alt+digit keys are the window's speech keys.
    const bool speechKey = event->modifiers() == Qt::AltModifier && event->key() >= Qt::Key_0 &&
                           event->key() <= Qt::Key_9;
    if (enter || paneKey || speechKey) {
        // An ignored event travels on to the parent widget; accepting it would end it here.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TInputLine::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    emit FocusGained();
}

void TInputLine::KeepWithinLimit() {
    // The count includes the final paragraph separator, so an empty document counts 1.
    const int length = document()->characterCount() - 1;
    if (length <= kMaxLength) {
        return;
    }
    // The tail is cut, not the newest text: a paste in the middle pushes the end out. Removing it
    // emits textChanged again, and that nested call returns at the length check.
    QTextCursor cut(document());
    cut.setPosition(kMaxLength);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
}

} // namespace ivok
