// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_in_accessible.h"

#include "text_in.h"
#include "widget_text.h"

#include <QAccessibleEvent>
#include <QFont>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

namespace ivok {
namespace {

// Links the text window with assistive software in both directions. Going in, a factory gives Qt
// an interface object that answers questions about text, units, looks, geometry and selection by
// asking the window afresh, so it holds no text of its own. Going out, the free functions at the
// end turn the window's insertions, removals and selection changes into events, which pass through
// one replaceable delivery function and are built only while something listens. Offsets on both
// sides are the window's positions: one for each character, one for each line break.
const QString kName = QStringLiteral("Messages");

// One stored line as the reader sees it: where it starts, its characters and whether a break
// follows it.
struct TLine {
    int Index = 0;
    int Start = 0;
    QString Text;
    bool HasBreak = false;

    // One past the break, which is where the next line starts: "abc" at 10 ends at 14 with a break
    // and at 13 as the last line. This relies on decoding giving one QChar for each stored byte,
    // since the window counts positions in bytes.
    int End() const { return Start + static_cast<int>(Text.size()) + (HasBreak ? 1 : 0); }
};

TLine LineHolding(const TTextIn& text, int position) {
    TLine line;
    line.Index = text.LineOfPosition(position);
    line.Start = text.PositionOf(line.Index, 0);
    line.Text = text.LineText(line.Index);
    line.HasBreak = line.Index + 1 < text.LineCount();
    return line;
}

// Words and sentences are looked for inside the line, its break included, so no search ever
// walks the whole text. Word boundaries are those between a word and what is not one; every
// sentence boundary counts.
std::pair<int, int> SegmentInLine(const TLine& line, int column,
                                  QTextBoundaryFinder::BoundaryType type) {
    QString chars = line.Text;
    if (line.HasBreak) {
        chars += QLatin1Char('\n');
    }
    const int length = static_cast<int>(chars.size());
    // At the very end of the text the unit is the one the last character belongs to.
    if (column >= length && length > 0) {
        // Without this, a column at the end would move `start` up to the last boundary before it
        // yet belong to no character; stepping back makes the caret after a final word report that
        // word. An empty last line has no character to step back to and gives an empty range.
        column = length - 1;
    }
    int start = 0;
    int end = length;
    QTextBoundaryFinder finder(type, chars);
    // The break is a unit of its own, even after punctuation.
    const int breakAt = static_cast<int>(line.Text.size());
    // The finder also stops between a comma and the space after it. Such a stop neither starts nor
    // ends a word, so it is skipped and the two stay one unit.
    const auto counts = [&finder, type, breakAt](int at) {
        if (type != QTextBoundaryFinder::Word || at == breakAt) {
            return true;
        }
        return (finder.boundaryReasons() &
                (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)) != 0;
    };
    // Keeps the last counted boundary at or before the column and stops at the first one after it.
    // For "Hi you" with a break, starting at 20, column 4 passes 2 and 3 and stops at 6, giving 23
    // to 26; column 2 gives the space alone, 22 to 23. The finder returns -1 when it runs out, and
    // `end` then keeps the line's length.
    for (int at = finder.toNextBoundary(); at > 0 && at < length; at = finder.toNextBoundary()) {
        if (!counts(at)) {
            continue;
        }
        if (at <= column) {
            start = at;
        } else {
            end = at;
            break;
        }
    }
    return {line.Start + start, line.Start + end};
}

QString Escaped(QString family) {
    // The backslash must come first: later in the list it would double the backslashes put in for
    // the other characters.
    for (const QChar c : {u'\\', u':', u',', u'=', u';', u'"'}) {
        family.replace(c, QStringLiteral("\\") + c);
    }
    return family;
}

QString Rgb(const QColor& color) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

// Both are shared by every text window and are replaced only for the life of a
// TAccessibleDeliveryScope.
TAccessibleDelivery Delivery = &QAccessible::updateAccessibility;
bool AlwaysListening = false;

// Asked before an event is built, so that a flood of lines costs no decoding when nobody is
// listening.
bool Listening() {
    return AlwaysListening || QAccessible::isActive();
}

QAccessibleInterface* TextInFactory(const QString& className, QObject* object) {
    // Returning null lets Qt go on to other factories. Qt also asks with the names of base
    // classes, so a class derived from TTextIn still gets this interface.
    if (className != QLatin1String(TTextIn::staticMetaObject.className())) {
        return nullptr;
    }
    if (auto* text = qobject_cast<TTextIn*>(object)) {
        return new TTextInAccessible(text);
    }
    return nullptr;
}

} // namespace

// A terminal to assistive software: Orca reads the lines that arrive in a terminal it is in,
// while in a plain read-only text it reads only what the user's own keys changed.
TTextInAccessible::TTextInAccessible(TTextIn* text)
    : QAccessibleWidget(text, QAccessible::Terminal) {}

TTextIn& TTextInAccessible::Text() const {
    return *static_cast<TTextIn*>(widget());
}

QString TTextInAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? kName : name;
    }
    // The content is left out here; readers fetch it in pieces through the text interface.
    if (t == QAccessible::Value) {
        return {};
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State TTextInAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

void* TTextInAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) {
        // The cast matters: the result travels as void*, so it must already point at the text
        // interface's part of this object, which need not lie at the object's own address.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

int TTextInAccessible::characterCount() const {
    return Text().CharacterCount();
}

QString TTextInAccessible::text(int startOffset, int endOffset) const {
    const int count = characterCount();
    // A negative end, or one past the text, means up to the end.
    if (endOffset < 0 || endOffset > count) {
        endOffset = count;
    }
    startOffset = std::clamp(startOffset, 0, count);
    if (startOffset >= endOffset) {
        return {};
    }
    return Text().TextRange(startOffset, endOffset);
}

// Turns the special offsets into real ones: -1 is the end of the text, -2 the caret. In the result
// -1 means invalid instead, so a result must not be resolved a second time. The end itself is
// valid, as the caret may stand there.
int TTextInAccessible::ResolveOffset(int offset) const {
    const int count = characterCount();
    if (offset == -1) {
        return count;
    }
    if (offset == -2) {
        return cursorPosition();
    }
    return offset >= 0 && offset <= count ? offset : -1;
}

// Gives the half-open range of the unit holding an offset, which must already be resolved to 0 up
// to the character count. At the very end a character unit is empty, while a word or sentence unit
// is the last one of the line.
std::pair<int, int> TTextInAccessible::UnitAt(int offset,
                                              QAccessible::TextBoundaryType boundaryType) const {
    const int count = characterCount();
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        return {offset, std::min(offset + 1, count)};
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        const TLine line = LineHolding(Text(), offset);
        return SegmentInLine(line, offset - line.Start,
                             boundaryType == QAccessible::WordBoundary
                                 ? QTextBoundaryFinder::Word
                                 : QTextBoundaryFinder::Sentence);
    }
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: {
        const TLine line = LineHolding(Text(), offset);
        return {line.Start, line.End()};
    }
    case QAccessible::NoBoundary:
        return {0, count};
    }
    return {offset, offset};
}

QString TTextInAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    offset = ResolveOffset(offset);
    if (offset < 0) {
        return {};
    }
    const auto [start, end] = UnitAt(offset, boundaryType);
    // No character stands at the end of the text, so the offsets stay -1. An empty last line,
    // however, is reported with its true position and empty text.
    if (start == end && boundaryType == QAccessible::CharBoundary) {
        return {};
    }
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString TTextInAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    offset = ResolveOffset(offset);
    if (offset < 0 || boundaryType == QAccessible::NoBoundary) {
        return {};
    }
    const int here = UnitAt(offset, boundaryType).first;
    if (here <= 0) {
        return {};
    }
    // The unit before is the one holding the character just before this unit's start. In "one",
    // break, "two", the line at offset 5 starts at 4, so offset 3, the break, leads to the range 0
    // to 4.
    const auto [start, end] = UnitAt(here - 1, boundaryType);
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString TTextInAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    offset = ResolveOffset(offset);
    if (offset < 0 || boundaryType == QAccessible::NoBoundary) {
        return {};
    }
    const auto [hereStart, hereEnd] = UnitAt(offset, boundaryType);
    if (hereEnd == hereStart) {
        return {};
    }
    const auto [start, end] = UnitAt(hereEnd, boundaryType);
    // Past the last unit: only a line can be empty and still follow (the line after a final
    // break).
    const bool lines =
        boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary;
    // At the end of the text UnitAt can only give the last unit again, and its start before
    // `hereEnd` shows that. With "one" alone, the line after offset 1 comes back as 0 to 3 and is
    // refused; with a break after it, the empty line at 4 is accepted.
    if (start < hereEnd || (start == end && !lines)) {
        return {};
    }
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString TTextInAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    offset = ResolveOffset(offset);
    if (offset < 0) {
        return {};
    }
    // A reader asks at the caret, which may stand after the last character.
    if (offset == count && count > 0) {
        --offset;
    }
    const TTextIn& text = Text();
    const TLine line = LineHolding(text, offset);
    const int length = static_cast<int>(line.Text.size());
    // An offset on the break takes the look of the line's last character, and an empty line uses
    // column 0.
    const int column = std::clamp(offset - line.Start, 0, std::max(length - 1, 0));
    const TFontParam look = text.LookAt(line.Index, column);
    // The run of this look within the line; the break goes with the line's last character.
    int first = column;
    while (first > 0 && text.LookAt(line.Index, first - 1) == look) {
        --first;
    }
    // With "ab" in one look and "cd" in another, starting at 10 with a break after them, offset 12
    // gives column 2. The run then reaches the line's end and is reported as 12 to 15, break
    // included.
    int last = column + 1;
    while (last < length && text.LookAt(line.Index, last) == look) {
        ++last;
    }
    *startOffset = line.Start + first;
    *endOffset = last >= length ? line.End() : line.Start + last;

    const QFont font = text.FontFor(look);
    QString result;
    const auto add = [&result](const char* name, const QString& value) {
        result += QLatin1String(name) + QLatin1Char(':') + value + QLatin1Char(';');
    };
    const QString family = font.families().value(0, font.family());
    if (!family.isEmpty()) {
        add("font-family", QLatin1Char('"') + Escaped(family) + QLatin1Char('"'));
    }
    // A font sized in pixels has a point size of -1, and then no size is given.
    if (font.pointSize() > 0) {
        add("font-size", QStringLiteral("%1pt").arg(font.pointSize()));
    }
    add("font-weight", QLatin1String(font.weight() > QFont::Normal ? "bold" : "normal"));
    add("font-style", QLatin1String(font.italic() ? "italic" : "normal"));
    add("background-color", Rgb(text.Background()));
    add("color", Rgb(ToQColor(look.Color)));
    return result;
}

int TTextInAccessible::cursorPosition() const {
    return Text().CursorPosition();
}

void TTextInAccessible::setCursorPosition(int position) {
    position = std::clamp(position, 0, characterCount());
    Text().SetSelection(position, position);
}

int TTextInAccessible::selectionCount() const {
    return Text().HasSelection() ? 1 : 0;
}

void TTextInAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !Text().HasSelection()) {
        return;
    }
    *startOffset = Text().SelectionStart();
    *endOffset = Text().SelectionEnd();
}

// The window has a single selection, so adding one replaces what was selected.
void TTextInAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TTextInAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        Text().ClearSelection();
    }
}

void TTextInAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) {
        return;
    }
    const int count = characterCount();
    if (endOffset < 0) {
        endOffset = count;
    }
    // The caret goes to the end offset, even when that lies before the start.
    Text().SetSelection(std::clamp(startOffset, 0, count), std::clamp(endOffset, 0, count));
}

QRect TTextInAccessible::characterRect(int offset) const {
    offset = ResolveOffset(offset);
    if (offset < 0) {
        return {};
    }
    const QRect box = Text().CharacterRect(offset);
    // Only the height is tested, so a caret box without width still counts; an empty box means the
    // position is scrolled out of view.
    if (box.height() <= 0) {
        return {};
    }
    return {Text().viewport()->mapToGlobal(box.topLeft()), box.size()};
}

int TTextInAccessible::offsetAtPoint(const QPoint& point) const {
    const QWidget* viewport = Text().viewport();
    const QPoint local = viewport->mapFromGlobal(point);
    // PositionAt looks for the nearest position, so a point outside the viewport has to be turned
    // away first.
    if (!viewport->rect().contains(local)) {
        return -1;
    }
    return Text().PositionAt(local);
}

void TTextInAccessible::scrollToSubstring(int startIndex, int endIndex) {
    const int count = characterCount();
    // The end first, so that the start is certain to be in view when both do not fit.
    Text().ShowPosition(std::clamp(endIndex, 0, count));
    Text().ShowPosition(std::clamp(startIndex, 0, count));
}

void RegisterTextInAccessible() {
    // Each window's constructor calls this; the static installs the factory once for the whole
    // process.
    static const bool registered = [] {
        QAccessible::installFactory(TextInFactory);
        return true;
    }();
    (void)registered;
}

// Scopes must end in the reverse order of their start, since each puts back what it found.
TAccessibleDeliveryScope::TAccessibleDeliveryScope(TAccessibleDelivery delivery, bool listening)
    : PreviousDelivery(std::exchange(Delivery, delivery)),
      PreviousListening(std::exchange(AlwaysListening, listening)) {}

TAccessibleDeliveryScope::~TAccessibleDeliveryScope() {
    Delivery = PreviousDelivery;
    AlwaysListening = PreviousListening;
}

void AccessibleTextInserted(TTextIn& text, int position, const QString& inserted) {
    if (!Listening() || inserted.isEmpty()) {
        return;
    }
    QAccessibleTextInsertEvent event(&text, position, inserted);
    // The caret of a read-only text stays where it was.
    event.setCursorPosition(text.CursorPosition());
    Delivery(&event);
}

// To be called once the text is in the store: `from` is the count before the append, and
// everything from there to the present end is announced in one event.
void AccessibleTextAppended(TTextIn& text, int from) {
    if (!Listening()) {
        return;
    }
    const int count = text.CharacterCount();
    from = std::clamp(from, 0, count);
    if (from < count) {
        AccessibleTextInserted(text, from, text.TextRange(from, count));
    }
}

void AccessibleTextRemoved(TTextIn& text, int position, const QString& removed) {
    if (!Listening() || removed.isEmpty()) {
        return;
    }
    QAccessibleTextRemoveEvent event(&text, position, removed);
    event.setCursorPosition(text.CursorPosition());
    Delivery(&event);
}

void AccessibleTextRemoved(TTextIn& text, int position, int length) {
    if (!Listening() || length <= 0) {
        return;
    }
    // The removed characters may already have left the store, so blanks stand in for them; the
    // length is what lets a reader move its offsets.
    AccessibleTextRemoved(text, position, QString(length, QLatin1Char(' ')));
}

void AccessibleSelectionChanged(TTextIn& text) {
    if (!Listening()) {
        return;
    }
    QAccessibleTextSelectionEvent selection(&text, text.SelectionStart(), text.SelectionEnd());
    // Set explicitly because the caret may stand at either end: after a backward drag it is at the
    // selection's start.
    selection.setCursorPosition(text.CursorPosition());
    Delivery(&selection);
    // The caret event follows even when the selection is empty, which is how a plain caret move is
    // heard.
    QAccessibleTextCursorEvent caret(&text, text.CursorPosition());
    Delivery(&caret);
}

} // namespace ivok
