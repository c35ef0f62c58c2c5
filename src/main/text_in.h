// TTextIn: the main window's read-only text window, TextIn. Lines are appended at the end with one
// prepared character format per text category; the lines of one received read are added inside
// one edit block, so the window lays out and paints once per read. When the text would pass the
// capacity the oldest lines are dropped in batches; the dropped lines go to LinesDropped (the
// session log's buffer), or, with no receiver set, stay readable through Lines().
#pragma once

#include "settings.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

class TTextIn : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 1048575;
    // Dropping stops once this much room is free, so trimming happens rarely and in bulk.
    static constexpr int kTrimRoom = kMaxLength / 8;

    explicit TTextIn(QWidget* parent = nullptr);

    // The most characters the window holds (kMaxLength unless a test makes it small).
    int Capacity = kMaxLength;
    // Receives the lines dropped to make room, oldest first.
    std::function<void(std::vector<std::string>)> LinesDropped;

    // The style's font face for every look; a face this system lacks becomes its fixed font.
    void SetFontName(const std::string& cp1252Name);
    QString FontFamily() const { return Family; }
    void SetBackground(TColor color);
    QColor Background() const;

    // --- edit batches: nest freely; the outermost end lays out and scrolls once ---
    void BeginBatch();
    void EndBatch();
    // Ends every open batch and returns how many were open; ResumeBatch opens them again.
    // Use TBatchPause rather than these two.
    int SuspendBatch();
    void ResumeBatch(int depth);
    bool InBatch() const { return BatchDepth > 0; }

    // A line break, then the text (Windows-1252) in the category's look.
    void AppendText(std::string_view cp1252, int category, const TFontParam& look);
    // The text at the end, no line break before it.
    void InsertText(std::string_view cp1252, int category, const TFontParam& look);
    // Empties the window, forgetting the dropped lines as well.
    void ClearAll();
    // Every line since the last clear: the dropped ones kept here, then those shown now
    // (Windows-1252).
    std::vector<std::string> Lines() const;
    std::size_t DroppedLineCount() const { return Dropped.size(); }

    // The vertical scroll position as the append rules see it: the value at the start of the
    // running batch, less the lines dropped since.
    int ScrollPosition() const;
    // The remembered bottom position (-1 at session start); it moves with dropped lines.
    int RememberedBottom = -1;
    // The next batch end shows the end of the text.
    void RequestScrollToEnd();

    // The format prepared for a category (what AppendText uses).
    const QTextCharFormat& FormatFor(int category, const TFontParam& look);

signals:
    // A mouse button was released over the window, after the selection was made (`pos` in
    // this window's coordinates).
    void MouseUp(Qt::MouseButton button, QPoint pos);
    // A printable key or Enter pressed here: it is meant for the input line (a kept selection
    // holds the focus here, but the user is typing).
    void TypingKey(QKeyEvent* event);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InsertWithFormat(const QString& text, const QTextCharFormat& format);
    void MakeRoom(int incoming);
    void FinishBatch();

    struct PreparedLook {
        bool Valid = false;
        TFontParam Look;
        QTextCharFormat Format;
    };
    std::array<PreparedLook, kLookCount + 1> Looks{}; // index = category
    QString Family;
    QTextCursor End; // kept at the end of the text
    std::vector<std::string> Dropped;
    int BatchDepth = 0;
    int BatchScrollBase = 0;
    int DroppedInBatch = 0;
    bool ScrollToEnd = false;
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
