// SPDX-License-Identifier: GPL-2.0-or-later
#include "input_line.h"

#include <QFontDatabase>
#include <QTextCursor>

namespace ivok {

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

void TInputLine::TypeKey(QKeyEvent* event) {
    if (isEnabled()) {
        keyPressEvent(event);
    }
}

void TInputLine::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    emit FocusGained();
}

void TInputLine::KeepWithinLimit() {
    const int length = document()->characterCount() - 1;
    if (length <= kMaxLength) {
        return;
    }
    QTextCursor cut(document());
    cut.setPosition(kMaxLength);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
}

} // namespace ivok
