// SPDX-License-Identifier: GPL-2.0-or-later
// The input line: a multi-line edit box used as a one-line box under TextIn, 21 pixels high,
// "Courier New" 9 points (this system's fixed font when that face is missing), no word wrap,
// Tab typed as a character, at most 32 766 characters.
#pragma once

#include <QPlainTextEdit>

namespace ivok {

class TInputLine : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kHeight = 21;
    static constexpr int kMaxLength = 32766;

    explicit TInputLine(QWidget* parent = nullptr);

    // Types a key pressed elsewhere in the window into this line, without taking the focus.
    void TypeKey(QKeyEvent* event);

signals:
    void FocusGained();

protected:
    void focusInEvent(QFocusEvent* event) override;
    // Enter sends the line (the window sees it first) and Ctrl+Tab moves between panes: neither
    // is typed, so no paragraph break is ever added and then taken out again.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void KeepWithinLimit();
};

} // namespace ivok
