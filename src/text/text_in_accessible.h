// SPDX-License-Identifier: GPL-2.0-or-later
// What assistive software sees of the text window: a read-only, multi-line text named
// "Messages" that a screen reader reads by character, word, sentence, line or paragraph, whose
// selection and caret it follows and whose new lines it hears about. Every answer is built from
// the window's line store a range at a time, so a full window (about a million characters)
// costs no more to read a line of than an empty one.
//
// Offsets are the window's positions: the characters of each line, then one for the break
// before the next line (read as '\n'). A "line" and a "paragraph" are both a stored line with
// its break; a word or a sentence never runs across a break.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <utility>

namespace ivok {

class TTextIn;

class TTextInAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TTextInAccessible(TTextIn* text);

    // --- the object ---
    // The name is the window's accessible name ("Messages" when none is set). The value is
    // left empty: the text is read through the text interface, never copied whole.
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // --- the text ---
    int characterCount() const override;
    // `endOffset` -1 means the end of the text.
    QString text(int startOffset, int endOffset) const override;
    // `offset` -1 means the end of the text, -2 the caret.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    // The look of the character at `offset` as "name:value;" pairs, and the run of characters
    // that share it within its line.
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // --- caret and selection: the text is read-only, the caret is the moving end of the one
    // selection, and placing the caret drops the selection ---
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    int selectionCount() const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;

    // --- geometry, in screen coordinates ---
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

private:
    TTextIn& Text() const;
    // The unit of `boundaryType` that holds `offset` (0 <= offset <= characterCount()).
    std::pair<int, int> UnitAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    // -1 and -2 resolved; -1 when the offset is outside the text.
    int ResolveOffset(int offset) const;
};

// Makes QAccessible::queryAccessibleInterface answer for every TTextIn with a
// TTextInAccessible. Safe to call again; the window calls it when it is created.
void RegisterTextInAccessible();

// --- telling assistive software what changed ---
// Each returns at once while no assistive software listens (QAccessible::isActive() is false),
// so a flood of lines costs nothing without a screen reader. Call them after the store has
// changed, in the order the changes happened, with positions as they are at that moment. A
// screen reader does not need one event per line: one per batch of appends is enough.

// `inserted` now stands at `position`.
void AccessibleTextInserted(TTextIn& text, int position, const QString& inserted);
// Everything from `from` to the end of the text is new; its text is built only when someone
// listens (the cheap form for appends).
void AccessibleTextAppended(TTextIn& text, int from);
// `removed` stood at `position` and is gone.
void AccessibleTextRemoved(TTextIn& text, int position, const QString& removed);
// `length` characters at `position` are gone: the oldest lines dropped, or everything cleared.
// The removed text itself is not sent (it may be a million characters); blanks of the same
// length stand in for it, so a listener's count of the characters stays right.
void AccessibleTextRemoved(TTextIn& text, int position, int length);
// The selection or the caret moved.
void AccessibleSelectionChanged(TTextIn& text);

// Where the events go: QAccessible::updateAccessibility, which hands them to the screen
// reader's bridge. Qt passes nothing on, not even to an update handler, while no assistive
// software is active, so a test listens here instead. While a scope lives its `delivery`
// receives every event, and with `listening` the notices above send as if a screen reader were
// active. Scopes nest; each restores what it replaced.
using TAccessibleDelivery = void (*)(QAccessibleEvent* event);
class TAccessibleDeliveryScope {
public:
    TAccessibleDeliveryScope(TAccessibleDelivery delivery, bool listening);
    ~TAccessibleDeliveryScope();
    TAccessibleDeliveryScope(const TAccessibleDeliveryScope&) = delete;
    TAccessibleDeliveryScope& operator=(const TAccessibleDeliveryScope&) = delete;

private:
    TAccessibleDelivery PreviousDelivery;
    bool PreviousListening;
};

} // namespace ivok
