#include "text_in.h"

#include "oldest_lines.h"
#include "widget_text.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace ivok {

TTextIn::TTextIn(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("TextIn");
    setAccessibleName(QStringLiteral("Messages"));
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setFocusPolicy(Qt::ClickFocus); // no tab stop
    setTabChangesFocus(true);
    // The pointer menus open on the button release (TextInMouseUp), not the editor's own.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A 2-pixel sunken border, so the client area is the height less 4 as the layout expects.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    End = QTextCursor(document());
    End.movePosition(QTextCursor::End);
    SetFontName("");
}

void TTextIn::SetFontName(const std::string& cp1252Name) {
    const QString name = ToQString(cp1252Name);
    Family = !name.isEmpty() && QFontDatabase::hasFamily(name)
                 ? name
                 : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QFont base(Family);
    base.setPointSizeF(1.0); // every line carries its own size
    document()->setDefaultFont(base);
    for (PreparedLook& prepared : Looks) {
        prepared.Valid = false;
    }
}

void TTextIn::SetBackground(TColor color) {
    QPalette p = palette();
    const QColor c = ToQColor(color);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, c);
        p.setColor(group, QPalette::Window, c);
    }
    // Selection hidden while the window has no focus; its text keeps the line's own colour
    // (no brush), so a kept selection stays readable.
    p.setColor(QPalette::Inactive, QPalette::Highlight, c);
    p.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::NoBrush));
    setPalette(p);
}

void TTextIn::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    emit MouseUp(event->button(), viewport()->mapTo(this, event->position().toPoint()));
}

void TTextIn::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers commands =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool printable =
        commands == Qt::NoModifier && !event->text().isEmpty() && event->text().front().isPrint();
    if (enter || printable) {
        emit TypingKey(event);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

QColor TTextIn::Background() const {
    return palette().color(QPalette::Active, QPalette::Base);
}

const QTextCharFormat& TTextIn::FormatFor(int category, const TFontParam& look) {
    PreparedLook& prepared =
        Looks.at(static_cast<std::size_t>(std::clamp(category, 0, kLookCount)));
    if (!prepared.Valid || !(prepared.Look == look)) {
        QTextCharFormat format;
        format.setFontFamilies({Family});
        format.setFontPointSize(look.Size > 0 ? look.Size : 1);
        format.setFontWeight(look.bold() ? QFont::Bold : QFont::Normal);
        format.setFontItalic(look.italic());
        format.setForeground(ToQColor(look.Color));
        prepared.Format = format;
        prepared.Look = look;
        prepared.Valid = true;
    }
    return prepared.Format;
}

void TTextIn::BeginBatch() {
    if (BatchDepth++ == 0) {
        BatchScrollBase = verticalScrollBar()->value();
        DroppedInBatch = 0;
        ScrollToEnd = false;
        End.beginEditBlock();
    }
}

void TTextIn::EndBatch() {
    if (BatchDepth == 0) {
        return;
    }
    if (--BatchDepth == 0) {
        End.endEditBlock();
        FinishBatch();
    }
}

int TTextIn::SuspendBatch() {
    const int depth = BatchDepth;
    if (depth > 0) {
        BatchDepth = 1;
        EndBatch();
    }
    return depth;
}

void TTextIn::ResumeBatch(int depth) {
    if (depth > 0 && BatchDepth == 0) {
        BeginBatch();
        BatchDepth = depth;
    }
}

void TTextIn::FinishBatch() {
    QScrollBar* bar = verticalScrollBar();
    if (ScrollToEnd) {
        bar->setValue(bar->maximum());
        // One scroll position per line as the original saw them: the last line's append
        // saw the bottom less that line, whatever the size of the batch.
        RememberedBottom = std::max(RememberedBottom, bar->maximum() - 1);
    } else {
        bar->setValue(ScrollPosition());
    }
    ScrollToEnd = false;
    DroppedInBatch = 0;
}

int TTextIn::ScrollPosition() const {
    if (BatchDepth == 0) {
        return verticalScrollBar()->value();
    }
    return std::max(0, BatchScrollBase - DroppedInBatch);
}

void TTextIn::RequestScrollToEnd() {
    ScrollToEnd = true;
    if (BatchDepth == 0) {
        FinishBatch();
    }
}

void TTextIn::MakeRoom(int incoming) {
    std::vector<std::string> lines;
    const int removedBlocks = DropOldestLines(
        *document(), incoming, Capacity, Capacity / 8,
        [&lines](const QTextBlock& block) { lines.push_back(FromQString(block.text())); });
    if (removedBlocks == 0) {
        return;
    }
    DroppedInBatch += removedBlocks;
    if (RememberedBottom > 0) {
        RememberedBottom = std::max(0, RememberedBottom - removedBlocks);
    }
    if (LinesDropped) {
        LinesDropped(std::move(lines));
    } else {
        Dropped.insert(Dropped.end(), std::make_move_iterator(lines.begin()),
                       std::make_move_iterator(lines.end()));
    }
}

void TTextIn::InsertWithFormat(const QString& text, const QTextCharFormat& format) {
    MakeRoom(static_cast<int>(text.size()));
    // setPosition inside an edit block lays nothing out (movePosition would).
    End.setPosition(document()->characterCount() - 1);
    End.insertText(text, format);
}

void TTextIn::AppendText(std::string_view cp1252, int category, const TFontParam& look) {
    BeginBatch();
    QString text;
    text.reserve(static_cast<qsizetype>(cp1252.size()) + 1);
    text += QChar(QChar::ParagraphSeparator);
    text += ToQString(cp1252);
    InsertWithFormat(text, FormatFor(category, look));
    EndBatch();
}

void TTextIn::InsertText(std::string_view cp1252, int category, const TFontParam& look) {
    BeginBatch();
    InsertWithFormat(ToQString(cp1252), FormatFor(category, look));
    EndBatch();
}

void TTextIn::ClearAll() {
    {
        // The document is replaced: no edit block may stay open on the old one.
        TBatchPause pause(*this);
        clear();
        Dropped.clear();
        End = QTextCursor(document());
    }
    // A batch reopened on the empty window starts from its top.
    BatchScrollBase = 0;
}

std::vector<std::string> TTextIn::Lines() const {
    std::vector<std::string> lines(Dropped);
    const QTextDocument* doc = document();
    if (doc->characterCount() <= 1) {
        return lines;
    }
    lines.reserve(lines.size() + static_cast<std::size_t>(doc->blockCount()));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        lines.push_back(FromQString(block.text()));
    }
    return lines;
}

} // namespace ivok
