// SPDX-License-Identifier: GPL-2.0-or-later
// TTextIn: the main window's read-only text window, TextIn. It keeps its own compact store of
// lines (Windows-1252 bytes and the look of each run of text) and paints only the rows that are
// visible, word-wrapped to the width. A read adds its lines to the store at once; the window
// lays out and repaints at most once a frame, so a flood never holds the event loop for long.
// When the text would pass the capacity the oldest lines are dropped in batches by the drop
// rule; the dropped lines stay readable through Lines() unless the owner keeps them elsewhere
// (the append hands the main window's back to the core, which logs them), and the first line
// may say how many went.
//
// The jobs are shared out: TTextStore holds the lines, TLookTable the fonts and widths,
// TTextLayout the rows, TTextPainter paints them, TTextSelection and TTextBatch keep their
// state, TRememberedBottom the reader's bottom; this class is the widget that ties them.
//
// Positions count characters as a text document does: the characters of each line, then one
// for the break before the next line. Lines and columns count from 0. The scroll bar counts
// rows: the screen lines of the wrapped text.
#pragma once

#include "remembered_bottom.h"
#include "settings.h"
#include "text_batch.h"
#include "text_decorator.h"
#include "text_layout.h"
#include "text_looks.h"
#include "text_painter.h"
#include "text_selection.h"
#include "text_store.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QRect>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTimer;

namespace ivok {

class TTextIn : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kMaxLength = TTextStore::kMaxLength;
    // Dropping stops once this much room is free, so trimming happens rarely and in bulk.
    static constexpr int kTrimRoom = static_cast<int>(TDropRule::ForCapacity(kMaxLength).Room);

    explicit TTextIn(QWidget* parent = nullptr);
    ~TTextIn() override;

    // The most characters the window holds (kMaxLength unless a test makes it small).
    int Capacity = kMaxLength;
    // Where the lines the window drops go: they stay readable through Lines() (the default),
    // the append that dropped them hands them back to its caller, or nowhere.
    enum class TDroppedGo { Kept, HandedBack, Forgotten };
    void SetDroppedLinesGo(TDroppedGo go);
    // From now on the first line says how many lines were dropped since the window was last
    // emptied: `notice(count)` gives its text (Windows-1252), shown in `look`.
    void SetDropNotice(std::function<std::string(std::size_t)> notice, const TFontParam& look);
    // Lines dropped since the window was last emptied, the notice lines not counted.
    std::size_t DroppedSinceClear() const { return DroppedCount; }
    bool ShowsDropNotice() const { return NoticeShown; }
    // Every line is shown in `look` from now on, the lines already there included.
    void SetUniformLook(const TFontParam& look);

    // The style's font face for every look; a face this system lacks becomes its fixed font.
    void SetFontName(const std::string& cp1252Name);
    QString FontFamily() const { return Looks.Family(); }
    void SetBackground(TColor color);
    QColor Background() const;

    // --- edit batches: nest freely; the outermost end lays out and scrolls once ---
    void BeginBatch();
    void EndBatch();
    // Ends every open batch and returns how many were open; ResumeBatch opens them again.
    // Use TBatchPause rather than these two.
    int SuspendBatch();
    void ResumeBatch(int depth);
    bool InBatch() const { return Batch.Open(); }
    // Called when the outermost batch ends (or is suspended for a dialog), after the window
    // has taken the batch's lines: the place for work that a read needs done once, not per line.
    std::function<void()> OnBatchEnd;

    // A line break, then the text (Windows-1252) in `look`. Returns the lines dropped to make
    // room when they are handed back, else nothing.
    TDroppedLines AppendText(std::string_view cp1252, const TFontParam& look);
    // The text at the end, no line break before it; returns what AppendText does.
    TDroppedLines InsertText(std::string_view cp1252, const TFontParam& look);
    // Empties the window, forgetting the dropped lines as well.
    void ClearAll();
    // Every line since the last clear: the dropped ones kept here, then those shown now
    // (Windows-1252).
    std::vector<std::string> Lines() const;
    std::size_t DroppedLineCount() const { return Dropped.size(); }

    // The vertical scroll position as the append rules see it: the value at the start of the
    // running batch, less the rows dropped since.
    int ScrollPosition() const;
    // The remembered bottom position (unknown at session start); it moves with dropped lines
    // and stays on the same text when the lines are wrapped again.
    TRememberedBottom& Bottom() { return RememberedBottom; }
    const TRememberedBottom& Bottom() const { return RememberedBottom; }
    // The next batch end shows the end of the text.
    void RequestScrollToEnd();

    // --- what the window shows ---
    // Lines shown, at least 1 (an empty window holds one empty line).
    int LineCount() const;
    QString LineText(int line) const;
    // The look of the character at `column` of `line` (an empty line: the look it was started
    // in), and the font a look is painted in.
    TFontParam LookAt(int line, int column = 0) const;
    QFont FontFor(const TFontParam& look) const;
    // Every character, the breaks between lines included.
    int CharacterCount() const;
    // The text from `start` to `end`, a line break as '\n'.
    QString TextRange(int start, int end) const;
    int PositionOf(int line, int column) const;
    int LineOfPosition(int position) const;

    // --- selection (the anchor stays, the position is where the pointer left it) ---
    bool HasSelection() const { return Selection.Any(); }
    int SelectionStart() const { return Selection.Start(); }
    int SelectionEnd() const { return Selection.End(); }
    int CursorPosition() const { return Selection.Caret(); }
    void SetSelection(int anchor, int position);
    void ClearSelection();
    void SelectAll();
    // The selected text, a line break as '\n'.
    QString SelectedText() const;
    // Puts the selected text on the clipboard (and the X selection where there is one).
    void Copy() const;

    // --- geometry, in viewport coordinates ---
    // The box of the character at `position` (or of the caret at the end of a line); an empty
    // rectangle when it is outside the visible rows.
    QRect CharacterRect(int position) const;
    // The position nearest to `point` (-1 over no row at all).
    int PositionAt(QPoint point) const;
    // Scrolls as little as needed to show the row of `position`.
    void ShowPosition(int position);
    // Lays out and repaints now what a frame would (tests; the window does it by itself).
    void Flush();

    // --- marks over the rows (links, found text, the read marker), asked at each paint ---
    // A decorator that is a child of the window stays until the window goes.
    void AddDecorator(const ITextDecorator* decorator);
    void RemoveDecorator(const ITextDecorator* decorator);
    // The bytes of `line` (Windows-1252), valid until the window changes.
    std::string_view LineBytes(int line) const;
    // The rows on screen now.
    std::vector<TVisibleRow> ShownRows() const { return VisibleRows(); }
    // The view shows the last row.
    bool AtEnd() const;
    // Scrolls to the last row.
    void ScrollToEnd();

signals:
    // A mouse button was released over the window, after the selection was made (`pos` in
    // this window's coordinates).
    void MouseUp(Qt::MouseButton button, QPoint pos);
    // A printable key, Backspace or Enter pressed here: it is meant for the input line (a kept
    // selection holds the focus here, but the user is typing).
    void TypingKey(QKeyEvent* event);
    // The `count` oldest lines went, then `prepended` lines (the drop notice) came in front.
    void LinesDropped(std::size_t count, std::size_t prepended);
    // The window was emptied.
    void Cleared();
    // A batch that added text has ended.
    void TextAdded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::uint16_t LookFor(const TFontParam& look);
    // Brings the rows up to date with the store and the width; cheap when nothing changed.
    void Relayout() const;
    // Wraps every line again after `change` (a new width or face), keeping the reader's place.
    void RewrapKeepingPlace(const std::function<void()>& change);
    void UpdateScrollBar();
    // Frame pacing: appends mark the window stale; the timer applies it once a frame.
    void ScheduleUpdate();
    void ApplyPendingUpdate();
    void FinishBatch();
    // Makes room for `incoming` more characters: the store drops its oldest lines, and the
    // rows, the selection, the batch, the bottom and assistive software follow.
    void MakeRoom(std::size_t incoming, TDroppedLines& handBack);
    // The first line says how many lines went (when the owner asked for that).
    void RenewDropNotice(std::size_t droppedLines);
    void TextRemovedAtStart(int chars, int rows);
    TDroppedLines AddText(std::string_view cp1252, const TFontParam& look, bool newLine);
    std::vector<TVisibleRow> VisibleRows() const;
    void SelectWordAt(int position, int* start, int* end) const;
    void ExtendSelectionTo(int position);
    void DragTo(QPoint at);
    int TextWidth() const;
    // Where a reading key (arrows, Page Up/Down, Home/End, with Ctrl the whole text) takes the
    // caret; -1 for any other key. Appended lines never move the caret.
    int ReadingCaretTarget(int key, Qt::KeyboardModifiers modifiers) const;

    TTextStore Store;
    TLookTable Looks;
    mutable TTextLayout Layout;
    TTextPainter Painter;
    TTextSelection Selection;
    TTextBatch Batch;
    TRememberedBottom RememberedBottom;
    QElapsedTimer SincePaint;
    // The text kept on top by the last new width, and the scroll value it gave.
    struct TKeptTop {
        int Value = -1;
        int Line = -1;
        int Column = 0;
    };
    TKeptTop KeptTop;
    std::vector<std::string> Dropped;
    TDroppedGo DroppedGo = TDroppedGo::Kept;
    std::size_t DroppedCount = 0;
    std::function<std::string(std::size_t)> DropNotice;
    TFontParam DropNoticeLook;
    bool NoticeShown = false;
    bool UpdatePending = false;
    QTimer* FrameTimer = nullptr;

    bool Dragging = false;
    QElapsedTimer SinceDoubleClick; // a press soon after it is a third click
    QPoint DoubleClickAt;
    QTimer* DragScroll = nullptr; // scrolls while a drag is held past an edge
    QPoint DragPoint;
    std::vector<const ITextDecorator*> Decorators;
};

// Modal dialogs during line processing. A read event holds the text window in one edit batch
// while the core processes its lines, and a line may open a modal dialog (password prompt,
// message box, session picker, save dialog, options). The dialog runs its own event loop, so:
//   - the batch is ended for the dialog's life (the user sees the lines so far, and the
//     window lays out and paints) and reopened at its old depth when the dialog closes;
//   - a read event handled inside the dialog's loop opens and ends its own batch, and the core
//     processes that read as a block of its own;
//   - the scroll position a resumed batch starts from is the one after the dialog.
// Every modal dialog the main window opens runs inside one TBatchPause, and nothing else
// suspends a batch.
class TBatchPause {
public:
    explicit TBatchPause(TTextIn& text) : Text(text), Depth(text.SuspendBatch()) {}
    ~TBatchPause() { Text.ResumeBatch(Depth); }
    TBatchPause(const TBatchPause&) = delete;
    TBatchPause& operator=(const TBatchPause&) = delete;

private:
    TTextIn& Text;
    int Depth;
};

} // namespace ivok
