// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_in_accessible.h"

#include "support.h"
#include "text_in.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ivok {
namespace {

// Checks what a screen reader is given of a TTextIn: text by offset, the units around an offset,
// selection, looks, screen geometry and change events. A fixture fills one window with known lines
// and asks Qt for its accessible interface; the tests then act through the window or the reader
// and compare the two. Offsets count characters from 0 with a line break as one, so the window's
// positions can be handed straight to the reader. For the event tests a listener function writes
// into a vector reached through globals, which their fixture sets and clears around each test.
TFontParam Look(int size, TColor color, std::uint8_t style) {
    return test::MakeLook(size, color, style);
}

// A window as a chat leaves it: the empty line a window starts with, a server line, a line in
// two looks and the prompt that came last.
const QString kLine1 = QStringLiteral("Hello world, how are you?");
const QString kLine2 = QString::fromUtf8("café ok. Second sentence!");
const QString kLine3 = QStringLiteral("<Qel> last line");

class TextInAccessible : public ::testing::Test {
protected:
    // Registration comes before the query, because Qt asks the installed factories when an
    // interface is first wanted and then keeps the answer for that object. A fatal failure here
    // stops the test body from running, so the tests use Iface and Reader without checking them.
    void SetUp() override {
        RegisterTextInAccessible();
        Text = std::make_unique<TTextIn>();
        Text->AppendText("Hello world, how are you?", Look(10, 0x0000FF, fsBold));
        Text->AppendText("caf\xe9 ok.", Look(9, 0x000000, fsNone));
        Text->InsertText(" Second sentence!", Look(12, 0x00FF00, fsItalic));
        Text->AppendText("<Qel> last line", Look(10, 0x0000FF, fsBold));
        Iface = QAccessible::queryAccessibleInterface(Text.get());
        ASSERT_NE(Iface, nullptr);
        Reader = Iface->textInterface();
        ASSERT_NE(Reader, nullptr);
    }

    int At(int line, int column) const { return Text->PositionOf(line, column); }

    std::unique_ptr<TTextIn> Text;
    // Borrowed from Qt's accessibility cache, which deletes it; the fixture must not. Reader comes
    // from this interface and is not deleted here either.
    QAccessibleInterface* Iface = nullptr;
    QAccessibleTextInterface* Reader = nullptr;
};

TEST_F(TextInAccessible, IsAReadOnlyMultiLineTerminalNamedMessages) {
    EXPECT_NE(dynamic_cast<TTextInAccessible*>(Iface), nullptr);
    EXPECT_EQ(Iface->text(QAccessible::Name), QStringLiteral("Messages"));
    EXPECT_EQ(Iface->role(), QAccessible::Terminal);
    const QAccessible::State state = Iface->state();
    EXPECT_TRUE(state.readOnly);
    EXPECT_FALSE(state.editable);
    EXPECT_TRUE(state.multiLine);
    EXPECT_TRUE(state.selectableText);
    EXPECT_TRUE(state.focusable);
    // Registering again changes nothing: the same reader answers.
    RegisterTextInAccessible();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Text.get()), Iface);
}

TEST_F(TextInAccessible, ReadsAnyRangeAcrossLineBreaks) {
    const QString whole =
        QLatin1Char('\n') + kLine1 + QLatin1Char('\n') + kLine2 + QLatin1Char('\n') + kLine3;
    ASSERT_EQ(Reader->characterCount(), Text->CharacterCount());
    ASSERT_EQ(Reader->characterCount(), whole.size());
    struct Case {
        const char* Name;
        int Start;
        int End;
        QString Expected;
    };
    const int count = Reader->characterCount();
    const Case cases[] = {
        {"everything", 0, count, whole},
        {"to the end", At(3, 6), -1, QStringLiteral("last line")},
        {"across one break", At(1, 6), At(2, 4),
         QStringLiteral("world, how are you?\n") + QString::fromUtf8("café")},
        {"the break alone", At(1, 25), At(2, 0), QStringLiteral("\n")},
        {"one character", At(2, 3), At(2, 4), QString::fromUtf8("é")},
        {"the first empty line's break", 0, 1, QStringLiteral("\n")},
        {"past the end", At(3, 11), count + 50, QStringLiteral("line")},
        {"backwards", At(2, 4), At(1, 6), QString()},
        {"empty", 5, 5, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Reader->text(c.Start, c.End), c.Expected) << c.Name;
    }
}

struct TUnitCase {
    const char* Name;
    QAccessible::TextBoundaryType Type;
    // Negative asks at characterCount(), one past the last character; Column is then not read.
    int Line;
    int Column; // -1: the end of the text
    QString Expected;
    int StartLine;
    int StartColumn;
};

TEST_F(TextInAccessible, FindsTheUnitAtAnOffset) {
    const QString line1 = kLine1 + QLatin1Char('\n');
    const QString line2 = kLine2 + QLatin1Char('\n');
    const TUnitCase cases[] = {
        {"the last line from its start", QAccessible::LineBoundary, 3, 0, kLine3, 3, 0},
        {"the last line from inside", QAccessible::LineBoundary, 3, 7, kLine3, 3, 0},
        {"the last line from the end", QAccessible::LineBoundary, -1, -1, kLine3, 3, 0},
        {"a line with its break", QAccessible::LineBoundary, 1, 4, line1, 1, 0},
        {"a line from its break", QAccessible::LineBoundary, 1, 25, line1, 1, 0},
        {"the empty first line", QAccessible::LineBoundary, 0, 0, QStringLiteral("\n"), 0, 0},
        {"a paragraph is a line", QAccessible::ParagraphBoundary, 2, 10, line2, 2, 0},
        {"a word from its start", QAccessible::WordBoundary, 1, 6, QStringLiteral("world"), 1, 6},
        {"a word from inside", QAccessible::WordBoundary, 1, 9, QStringLiteral("world"), 1, 6},
        {"a word at a line start", QAccessible::WordBoundary, 3, 1, QStringLiteral("Qel"), 3, 1},
        {"a word with an accent", QAccessible::WordBoundary, 2, 3, QString::fromUtf8("café"), 2, 0},
        {"punctuation and a blank", QAccessible::WordBoundary, 1, 11, QStringLiteral(", "), 1, 11},
        {"a break after punctuation", QAccessible::WordBoundary, 1, 25, QStringLiteral("\n"), 1,
         25},
        {"punctuation before a break", QAccessible::WordBoundary, 1, 24, QStringLiteral("?"), 1,
         24},
        {"the last word from the end", QAccessible::WordBoundary, -1, -1, QStringLiteral("line"), 3,
         11},
        {"a sentence", QAccessible::SentenceBoundary, 2, 2,
         QStringLiteral("caf") + QChar(0xe9) + QStringLiteral(" ok. "), 2, 0},
        {"the line's last sentence", QAccessible::SentenceBoundary, 2, 12,
         QStringLiteral("Second sentence!\n"), 2, 9},
        {"a character", QAccessible::CharBoundary, 2, 3, QString::fromUtf8("é"), 2, 3},
    };
    for (const TUnitCase& c : cases) {
        const int offset = c.Line < 0 ? Reader->characterCount() : At(c.Line, c.Column);
        // No right answer is -5, so an output left unwritten shows up as a failure.
        int start = -5;
        int end = -5;
        EXPECT_EQ(Reader->textAtOffset(offset, c.Type, &start, &end), c.Expected) << c.Name;
        EXPECT_EQ(start, At(c.StartLine, c.StartColumn)) << c.Name;
        EXPECT_EQ(end, start + c.Expected.size()) << c.Name;
    }
}

// The neighbour is counted from the unit that holds the offset: from At(1, 2), inside Hello, the
// next word unit is the blank at At(1, 5). At the end of the text, 68, the word held is the one
// from 64, so the unit before it is the blank at 63. No character is held there, so the character
// before is the one at 67.
TEST_F(TextInAccessible, StepsToTheUnitBeforeAndAfter) {
    struct Case {
        const char* Name;
        bool After;
        QAccessible::TextBoundaryType Type;
        int Offset;
        QString Expected; // empty: nothing there, offsets -1
        int Start;
    };
    const int count = Reader->characterCount();
    const Case cases[] = {
        {"the line before the last", false, QAccessible::LineBoundary, At(3, 4),
         kLine2 + QLatin1Char('\n'), At(2, 0)},
        {"the last line after the one before", true, QAccessible::LineBoundary, At(2, 0), kLine3,
         At(3, 0)},
        {"nothing after the last line", true, QAccessible::LineBoundary, At(3, 3), QString(), -1},
        {"nothing before the first line", false, QAccessible::LineBoundary, 0, QString(), -1},
        {"the word before a blank", false, QAccessible::WordBoundary, At(1, 5),
         QStringLiteral("Hello"), At(1, 0)},
        {"the blank after a word", true, QAccessible::WordBoundary, At(1, 2), QStringLiteral(" "),
         At(1, 5)},
        {"the word before the last from the end", false, QAccessible::WordBoundary, count,
         QStringLiteral(" "), At(3, 10)},
        {"nothing after the last word", true, QAccessible::WordBoundary, At(3, 12), QString(), -1},
        {"the last character from the end", false, QAccessible::CharBoundary, count,
         QStringLiteral("e"), count - 1},
        {"the character after", true, QAccessible::CharBoundary, At(2, 2), QString::fromUtf8("é"),
         At(2, 3)},
        {"nothing after the last character", true, QAccessible::CharBoundary, count - 1, QString(),
         -1},
    };
    for (const Case& c : cases) {
        int start = -5;
        int end = -5;
        const QString got = c.After ? Reader->textAfterOffset(c.Offset, c.Type, &start, &end)
                                    : Reader->textBeforeOffset(c.Offset, c.Type, &start, &end);
        EXPECT_EQ(got, c.Expected) << c.Name;
        EXPECT_EQ(start, c.Start) << c.Name;
        EXPECT_EQ(end, c.Expected.isEmpty() ? -1 : start + c.Expected.size()) << c.Name;
    }
}

// A hundred lines of 13 or 14 characters, with their breaks, come to 1490, far beyond 400, so
// lines must be dropped. The interface fetched in SetUp has to follow, with offsets into the text
// still held.
TEST_F(TextInAccessible, AFullWindowStillReadsItsLastLine) {
    Text->Capacity = 400;
    for (int i = 0; i < 100; ++i) {
        Text->AppendText("line number " + std::to_string(i), Look(10, 0, fsNone));
    }
    ASSERT_GT(Text->DroppedLineCount(), 0u);
    ASSERT_EQ(Reader->characterCount(), Text->CharacterCount());
    int start = 0;
    int end = 0;
    // An offset of -1 is taken as the end of the text, here and for the unit before.
    EXPECT_EQ(Reader->textAtOffset(-1, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("line number 99"));
    EXPECT_EQ(start, Text->PositionOf(Text->LineCount() - 1, 0));
    EXPECT_EQ(end, Text->CharacterCount());
    EXPECT_EQ(Reader->textBeforeOffset(-1, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("line number 98\n"));
}

// As -1 means the end, the negative offset tried is -3. The end itself belongs to the last line
// but holds no character, so the last query finds nothing there.
TEST_F(TextInAccessible, OffsetsOutsideTheTextFindNothing) {
    for (const int offset : {-3, Reader->characterCount() + 1}) {
        int start = 0;
        int end = 0;
        EXPECT_EQ(Reader->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), QString());
        EXPECT_EQ(start, -1);
        EXPECT_EQ(end, -1);
    }
    int start = 0;
    int end = 0;
    EXPECT_EQ(
        Reader->textAtOffset(Reader->characterCount(), QAccessible::CharBoundary, &start, &end),
        QString());
    EXPECT_EQ(start, -1);
}

// The window keeps an anchor and a caret in either order, while the reader deals in start and end.
// Set through the reader as 7 to 31, the caret lands on 31. Set backwards in the window, from 62
// to 54, it reads as 54 to 62 with the caret at 54.
TEST_F(TextInAccessible, TheSelectionGoesBothWays) {
    EXPECT_EQ(Reader->selectionCount(), 0);
    Reader->setSelection(0, At(1, 6), At(2, 4));
    EXPECT_EQ(Text->SelectionStart(), At(1, 6));
    EXPECT_EQ(Text->SelectionEnd(), At(2, 4));
    EXPECT_EQ(Text->CursorPosition(), At(2, 4));
    EXPECT_EQ(Text->SelectedText(), Reader->text(At(1, 6), At(2, 4)));

    // Selected backwards with the pointer: the reader sees the range and the caret at its start.
    Text->SetSelection(At(3, 9), At(3, 1));
    int start = 0;
    int end = 0;
    EXPECT_EQ(Reader->selectionCount(), 1);
    Reader->selection(0, &start, &end);
    EXPECT_EQ(start, At(3, 1));
    EXPECT_EQ(end, At(3, 9));
    EXPECT_EQ(Reader->cursorPosition(), At(3, 1));
    Reader->selection(1, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);

    // Placing the caret drops the selection.
    Reader->setCursorPosition(At(2, 2));
    EXPECT_EQ(Reader->selectionCount(), 0);
    EXPECT_EQ(Text->CursorPosition(), At(2, 2));

    Reader->addSelection(0, 5);
    EXPECT_EQ(Text->SelectionStart(), 0);
    EXPECT_EQ(Text->SelectionEnd(), 5);
    // Index 1 names no selection, so the one at index 0 has to stay.
    Reader->removeSelection(1);
    EXPECT_TRUE(Text->HasSelection());
    Reader->removeSelection(0);
    EXPECT_FALSE(Text->HasSelection());

    // Out of the text: held to its ends.
    Reader->setSelection(0, -4, Reader->characterCount() + 9);
    EXPECT_EQ(Text->SelectionStart(), 0);
    EXPECT_EQ(Text->SelectionEnd(), Text->CharacterCount());
}

TEST_F(TextInAccessible, AttributesNameTheLookOfTheCharacterAndItsRun) {
    Text->SetBackground(0xE0F0FF);
    const QString family = QLatin1Char('"') + Text->FontFamily() + QLatin1Char('"');
    // A TColor keeps red in its low byte: 0xE0F0FF is red FF, green F0 and blue E0, or 255, 240,
    // 224.
    const QString background = QStringLiteral("background-color:rgb(255,240,224);");
    struct Case {
        const char* Name;
        int Offset;
        QString Expected;
        int Start;
        int End;
    };
    const Case cases[] = {
        {"a bold red line with its break", At(1, 3),
         QStringLiteral("font-family:%1;font-size:10pt;font-weight:bold;font-style:normal;")
                 .arg(family) +
             background + QStringLiteral("color:rgb(255,0,0);"),
         At(1, 0), At(2, 0)},
        {"the plain start of a line in two looks", At(2, 7),
         QStringLiteral("font-family:%1;font-size:9pt;font-weight:normal;font-style:normal;")
                 .arg(family) +
             background + QStringLiteral("color:rgb(0,0,0);"),
         At(2, 0), At(2, 8)},
        {"its italic green end", At(2, 8),
         QStringLiteral("font-family:%1;font-size:12pt;font-weight:normal;font-style:italic;")
                 .arg(family) +
             background + QStringLiteral("color:rgb(0,255,0);"),
         At(2, 8), At(3, 0)},
        {"the caret after the last character", Reader->characterCount(),
         QStringLiteral("font-family:%1;font-size:10pt;font-weight:bold;font-style:normal;")
                 .arg(family) +
             background + QStringLiteral("color:rgb(255,0,0);"),
         At(3, 0), Reader->characterCount()},
    };
    for (const Case& c : cases) {
        int start = -5;
        int end = -5;
        EXPECT_EQ(Reader->attributes(c.Offset, &start, &end), c.Expected) << c.Name;
        EXPECT_EQ(start, c.Start) << c.Name;
        EXPECT_EQ(end, c.End) << c.Name;
    }
    int start = 0;
    int end = 0;
    EXPECT_EQ(Reader->attributes(Reader->characterCount() + 1, &start, &end), QString());
    EXPECT_EQ(start, -1);
}

// The reader speaks in screen coordinates and the window in those of its viewport, so the expected
// corner goes through mapToGlobal while the size stays as it is. The centre of a box lies inside
// its character, so the offset found there must be the one the box came from.
TEST_F(TextInAccessible, ScreenPointsAndOffsetsMeetOnAShownWindow) {
    Text->resize(400, 200);
    Text->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Text.get()));
    Text->Flush();
    for (const int offset : {At(3, 0), At(3, 7), At(1, 12)}) {
        const QRect box = Reader->characterRect(offset);
        ASSERT_FALSE(box.isEmpty()) << offset;
        const QRect local = Text->CharacterRect(offset);
        EXPECT_EQ(box.topLeft(), Text->viewport()->mapToGlobal(local.topLeft())) << offset;
        EXPECT_EQ(box.size(), local.size()) << offset;
        EXPECT_EQ(Reader->offsetAtPoint(box.center()), offset) << offset;
    }
    const QPoint outside = Text->viewport()->mapToGlobal(QPoint(-20, -20));
    EXPECT_EQ(Reader->offsetAtPoint(outside), -1);
    EXPECT_EQ(Reader->characterRect(Reader->characterCount() + 3), QRect());
}

TEST_F(TextInAccessible, ScrollingToASubstringBringsItIntoView) {
    Text->resize(400, 120);
    Text->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Text.get()));
    for (int i = 0; i < 200; ++i) {
        Text->AppendText("more " + std::to_string(i), Look(10, 0, fsNone));
    }
    Text->RequestScrollToEnd();
    Text->Flush();
    const int target = At(1, 6);
    ASSERT_TRUE(Reader->characterRect(target).isEmpty());
    Reader->scrollToSubstring(target, target + 5);
    Text->Flush();
    EXPECT_FALSE(Reader->characterRect(target).isEmpty());
    EXPECT_LT(Text->verticalScrollBar()->value(), Text->verticalScrollBar()->maximum());
}

// What a screen reader's bridge hears about the window.
struct THeard {
    QAccessible::Event Type;
    int Position = -1; // where text changed, or the selection's start
    QString Changed;   // the text inserted or removed
    int SelectionEnd = -1;
    int Caret = -1;
    // Memberwise, so one comparison of two vectors covers the number of events, their order and
    // each field.
    bool operator==(const THeard&) const = default;
};

// The handler is a plain function that gets the event alone, so the vector to fill and the widget
// to listen for must be reachable from here. While this is null, Listen does nothing.
std::vector<THeard>* Heard = nullptr;
const QObject* Listened = nullptr;

// Copies what is needed out of the event, which may be gone once the call returns. The event's
// type decides the cast, as Qt pairs each of these types with its own class. Events for other
// objects are passed over.
void Listen(QAccessibleEvent* event) {
    if (Heard == nullptr || event->object() != Listened) {
        return;
    }
    THeard heard{event->type(), -1, QString(), -1, -1};
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
        heard.Position = insert->changePosition();
        heard.Changed = insert->textInserted();
        heard.Caret = insert->cursorPosition();
        break;
    }
    case QAccessible::TextRemoved: {
        auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
        heard.Position = remove->changePosition();
        heard.Changed = remove->textRemoved();
        heard.Caret = remove->cursorPosition();
        break;
    }
    case QAccessible::TextSelectionChanged: {
        auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        heard.Position = selection->selectionStart();
        heard.SelectionEnd = selection->selectionEnd();
        heard.Caret = selection->cursorPosition();
        break;
    }
    case QAccessible::TextCaretMoved:
        heard.Caret = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    // Other types are still recorded, by type alone, so an event that no test expects makes the
    // comparison fail.
    default:
        break;
    }
    Heard->push_back(heard);
}

class TextInAccessibleEvents : public TextInAccessible {
protected:
    // The base runs first: it creates Text, and its appends go unrecorded because Heard is still
    // null. The count taken afterwards is 68, the starting point for the sum in the test of
    // dropped lines.
    void SetUp() override {
        TextInAccessible::SetUp();
        Heard = &Events;
        Listened = Text.get();
        CharacterCountBefore = Text->CharacterCount();
    }
    // Events is destroyed before Text, which belongs to the base, so the pointers are cleared
    // while both still exist. An event sent during the window's destruction then finds nowhere to
    // write.
    void TearDown() override {
        Heard = nullptr;
        Listened = nullptr;
    }

    std::vector<THeard> Events;
    int CharacterCountBefore = 0;
};

// Tries the sending functions directly and through the window's own append, selection and clear.
// Where assistive software is active there is a listener after all, so the test is skipped.
TEST_F(TextInAccessibleEvents, NothingIsSentWhileNoOneListens) {
    if (QAccessible::isActive()) {
        GTEST_SKIP() << "assistive software is listening on this platform";
    }
    const TAccessibleDeliveryScope scope(Listen, false);
    const int end = Text->CharacterCount();
    Text->AppendText("flood line", Look(10, 0, fsNone));
    Text->SetSelection(0, 4);
    AccessibleTextInserted(*Text, end, QStringLiteral("\nflood line"));
    AccessibleTextAppended(*Text, end);
    AccessibleTextRemoved(*Text, 0, QStringLiteral("\n"));
    AccessibleTextRemoved(*Text, 0, 1);
    AccessibleSelectionChanged(*Text);
    Text->ClearAll();
    EXPECT_TRUE(Events.empty());
}

// The sending functions are called directly, with text such as "new" that the window does not
// hold. Seven calls give six events: appending from the very end and removing 0 characters say
// nothing, while a selection change is sent as two, the range and then the caret.
TEST_F(TextInAccessibleEvents, ChangesAreSentWithTheirPlaceTextAndCaret) {
    Text->SetSelection(At(3, 1), At(3, 4));
    const TAccessibleDeliveryScope scope(Listen, true);
    const int caret = At(3, 4);
    AccessibleTextInserted(*Text, At(3, 15), QStringLiteral("\nnew"));
    AccessibleTextAppended(*Text, At(3, 6));
    AccessibleTextAppended(*Text, Text->CharacterCount());
    AccessibleTextRemoved(*Text, 0, QStringLiteral("\n"));
    AccessibleTextRemoved(*Text, 0, 3);
    AccessibleTextRemoved(*Text, 0, 0);
    AccessibleSelectionChanged(*Text);
    const std::vector<THeard> expected = {
        {QAccessible::TextInserted, At(3, 15), QStringLiteral("\nnew"), -1, caret},
        {QAccessible::TextInserted, At(3, 6), QStringLiteral("last line"), -1, caret},
        {QAccessible::TextRemoved, 0, QStringLiteral("\n"), -1, caret},
        // Only the count of a large removal: blanks stand in for its text.
        {QAccessible::TextRemoved, 0, QStringLiteral("   "), -1, caret},
        {QAccessible::TextSelectionChanged, At(3, 1), QString(), At(3, 4), caret},
        {QAccessible::TextCaretMoved, -1, QString(), -1, caret},
    };
    EXPECT_EQ(Events, expected);
}

// Two appends in a batch come out as one insertion at the old end, 68, with both breaks in its
// text. Its caret is 0, as nothing has placed it yet. The clear reports the 76 characters then
// held as 76 blanks, and the lost selection gets no event of its own.
TEST_F(TextInAccessibleEvents, TheWindowTellsOfItsChangesOncePerBatch) {
    const TAccessibleDeliveryScope scope(Listen, true);
    const int end = Text->CharacterCount();
    Text->BeginBatch();
    Text->AppendText("one", Look(10, 0, fsNone));
    Text->AppendText("two", Look(10, 0, fsNone));
    EXPECT_TRUE(Events.empty()) << "nothing is sent while the batch runs";
    Text->EndBatch();
    Text->SetSelection(end + 1, end + 4);
    const int count = Text->CharacterCount();
    Text->ClearAll();
    const std::vector<THeard> expected = {
        {QAccessible::TextInserted, end, QStringLiteral("\none\ntwo"), -1, 0},
        {QAccessible::TextSelectionChanged, end + 1, QString(), end + 4, end + 4},
        {QAccessible::TextCaretMoved, -1, QString(), -1, end + 4},
        {QAccessible::TextRemoved, 0, QString(count, QLatin1Char(' ')), -1, 0},
    };
    EXPECT_EQ(Events, expected);
}

// Capacity is lowered after SetUp has put in 68 characters. Four lines of 60 and their breaks add
// 244, and 312 is more than 200, so something has to go. How much is left open: 68 plus the
// inserted less the removed must equal what remains.
TEST_F(TextInAccessibleEvents, DroppedOldLinesAreToldAsARemovalFromTheStart) {
    Text->Capacity = 200;
    const TAccessibleDeliveryScope scope(Listen, true);
    const std::string line(60, 'x');
    for (int i = 0; i < 4; ++i) {
        Text->AppendText(line, Look(10, 0, fsNone));
    }
    ASSERT_FALSE(Events.empty());
    int removed = 0;
    for (const THeard& heard : Events) {
        if (heard.Type == QAccessible::TextRemoved) {
            EXPECT_EQ(heard.Position, 0);
            removed += static_cast<int>(heard.Changed.size());
        }
    }
    EXPECT_GT(removed, 0);
    // What was told inserted, less what was told removed, is what the window holds.
    int inserted = 0;
    for (const THeard& heard : Events) {
        if (heard.Type == QAccessible::TextInserted) {
            inserted += static_cast<int>(heard.Changed.size());
        }
    }
    EXPECT_EQ(CharacterCountBefore + inserted - removed, Text->CharacterCount());
}

} // namespace
} // namespace ivok
