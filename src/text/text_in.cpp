// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_in.h"

#include "text_chars.h"
#include "text_in_accessible.h"
#include "widget_text.h"

#include <QApplication>
#include <QClipboard>
#include <QPalette>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace ivok {

TTextIn::TTextIn(QWidget* parent)
    : QAbstractScrollArea(parent), Looks(Store, viewport()), Layout(Store, Looks),
      Painter(Store, Looks, Layout) {
    // Before the name: naming raises an event, which makes Qt build (and keep) an interface.
    RegisterTextInAccessible();
    setObjectName("TextIn");
    setAccessibleName(QStringLiteral("Messages"));
    setFocusPolicy(Qt::ClickFocus); // no tab stop
    // The pointer menus open on the button release (TextInMouseUp), not a menu of its own.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setCursor(Qt::IBeamCursor);
    // The window paints every pixel of its rows' area itself: nothing beneath is painted first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A 2-pixel sunken border, so the client area is the height less 4 as the layout expects.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    verticalScrollBar()->setSingleStep(1);
    FrameTimer = new QTimer(this);
    FrameTimer->setSingleShot(true);
    connect(FrameTimer, &QTimer::timeout, this, [this] { ApplyPendingUpdate(); });
    DragScroll = new QTimer(this);
    DragScroll->setInterval(50);
    connect(DragScroll, &QTimer::timeout, this, [this] {
        if (Dragging) {
            DragTo(DragPoint);
        } else {
            DragScroll->stop();
        }
    });
    SetFontName("");
}

TTextIn::~TTextIn() {
    // Child decorators go with the window after this: none is asked to paint any more, and
    // none watches the window's events, which still come while its children are taken down,
    // when it is no longer a text window.
    for (const ITextDecorator* decorator : Decorators) {
        if (auto* watcher = dynamic_cast<const QObject*>(decorator)) {
            auto* watching = const_cast<QObject*>(watcher);
            removeEventFilter(watching);
            viewport()->removeEventFilter(watching);
        }
    }
    Decorators.clear();
}

// --- looks ---

void TTextIn::SetFontName(const std::string& cp1252Name) {
    const QString name = ToQString(cp1252Name);
    RewrapKeepingPlace([this, &name] {
        Looks.SetFamily(name);
        Layout.Invalidate(); // every line is wrapped again in the new face
    });
}

QFont TTextIn::FontFor(const TFontParam& look) const {
    return Looks.FontFor(look);
}

std::uint16_t TTextIn::LookFor(const TFontParam& look) {
    const std::size_t before = Store.LookCount();
    const std::uint16_t id = Store.LookId(look);
    if (Store.LookCount() < before) {
        // The store renumbered its looks: the prepared fonts and widths no longer match.
        Looks.Forget();
    }
    return id;
}

void TTextIn::SetUniformLook(const TFontParam& look) {
    RewrapKeepingPlace([this, &look] {
        Store.SetUniformLook(look);
        Looks.Forget();
        Layout.Invalidate();
    });
    DropNoticeLook = look;
}

void TTextIn::SetBackground(TColor color) {
    QPalette p = palette();
    const QColor c = ToQColor(color);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, c);
        p.setColor(group, QPalette::Window, c);
    }
    setPalette(p);
    viewport()->update();
}

QColor TTextIn::Background() const {
    return palette().color(QPalette::Active, QPalette::Base);
}

// --- the store ---

void TTextIn::SetDroppedLinesGo(TDroppedGo go) {
    DroppedGo = go;
    if (go != TDroppedGo::Kept) {
        Dropped.clear();
        Dropped.shrink_to_fit();
    }
}

void TTextIn::SetDropNotice(std::function<std::string(std::size_t)> notice,
                            const TFontParam& look) {
    DropNotice = std::move(notice);
    DropNoticeLook = look;
}

void TTextIn::MakeRoom(std::size_t incoming, TDroppedLines& handBack) {
    const auto capacity = static_cast<std::size_t>(std::max(Capacity, 1));
    if (Store.CharacterCount() + incoming <= capacity) {
        return;
    }
    // The rows of the lines about to go are counted before they go.
    Relayout();
    TDroppedLines kept;
    TDroppedLines* saved = nullptr;
    if (DroppedGo == TDroppedGo::Kept) {
        saved = &kept;
    } else if (DroppedGo == TDroppedGo::HandedBack) {
        saved = &handBack;
    }
    const std::size_t before = Store.CharacterCount();
    const TDropRule rule = TDropRule::ForCapacity(capacity);
    // Room for the new notice too: its count is at most every line more than now.
    const std::size_t notice =
        DropNotice ? DropNotice(DroppedCount + Store.LineCount()).size() + 1 : 0;
    // A notice is the oldest line: it goes first and is no message.
    const std::size_t went =
        Store.MakeRoom(incoming + notice, rule.Capacity, rule.Room, saved, NoticeShown ? 1 : 0);
    if (went == 0) {
        return;
    }
    // The last line stays, so what went is the difference, breaks included.
    const std::size_t chars = before - Store.CharacterCount();
    const int rows = Layout.DropFront(went);
    TextRemovedAtStart(static_cast<int>(chars), rows);
    DroppedCount += NoticeShown ? went - 1 : went;
    if (!kept.Empty()) {
        std::vector<std::string> lines = kept.Copies();
        Dropped.insert(Dropped.end(), std::make_move_iterator(lines.begin()),
                       std::make_move_iterator(lines.end()));
    }
    NoticeShown = false;
    if (DropNotice) {
        RenewDropNotice(DroppedCount);
    }
    emit LinesDropped(went, DropNotice ? 1 : 0);
}

void TTextIn::RenewDropNotice(std::size_t droppedLines) {
    const std::string notice = DropNotice(droppedLines);
    Store.Prepend(notice, LookFor(DropNoticeLook));
    Layout.Prepended();
    Relayout();
    const auto chars = static_cast<int>(notice.size()) + 1;
    const int rows = Layout.RowsOf(0);
    // What stands after the notice moved on by its characters and rows.
    TextRemovedAtStart(-chars, -rows);
    AccessibleTextInserted(*this, 0, TextRange(0, chars));
    NoticeShown = true;
}

void TTextIn::TextRemovedAtStart(int chars, int rows) {
    Selection.TextDropped(chars);
    if (chars > 0) {
        AccessibleTextRemoved(*this, 0, chars);
    }
    Batch.TextDropped(chars);
    KeptTop = TKeptTop{};
    Batch.RowsDropped(rows); // every append runs inside a batch
    RememberedBottom.RowsDropped(rows);
}

TDroppedLines TTextIn::AddText(std::string_view cp1252, const TFontParam& look, bool newLine) {
    BeginBatch();
    TDroppedLines dropped;
    MakeRoom(cp1252.size() + (newLine ? 1 : 0), dropped);
    const std::uint16_t id = LookFor(look);
    // Assistive software hears of a batch's new text once, when the batch ends.
    Batch.TextAddedAt(CharacterCount());
    if (!newLine) {
        Layout.LastLineChanging(); // a new line leaves the last one as it was
    }
    // A carriage return or line feed inside the text breaks the line, as in a text document.
    bool first = true;
    for (;;) {
        // Two memchr scans: find_first_of would ask memchr of the two breaks for every byte.
        const std::size_t end = std::min(cp1252.find('\r'), cp1252.find('\n'));
        const std::string_view part = cp1252.substr(0, end);
        if (first && !newLine) {
            Store.Insert(part, id);
        } else {
            Store.Append(part, id);
        }
        first = false;
        if (end == std::string_view::npos) {
            break;
        }
        cp1252.remove_prefix(end + 1);
    }
    EndBatch();
    return dropped;
}

TDroppedLines TTextIn::AppendText(std::string_view cp1252, const TFontParam& look) {
    return AddText(cp1252, look, true);
}

TDroppedLines TTextIn::InsertText(std::string_view cp1252, const TFontParam& look) {
    return AddText(cp1252, look, false);
}

void TTextIn::ClearAll() {
    {
        TBatchPause pause(*this);
        const int removed = CharacterCount();
        Store.Clear();
        Selection.Reset();
        AccessibleTextRemoved(*this, 0, removed);
        Dropped.clear();
        DroppedCount = 0;
        NoticeShown = false;
        KeptTop = TKeptTop{};
        Layout.Clear();
        verticalScrollBar()->setValue(0);
        UpdateScrollBar();
        ScheduleUpdate();
    }
    // A batch reopened on the empty window starts from its top.
    Batch.StartFrom(0);
    emit Cleared();
}

std::vector<std::string> TTextIn::Lines() const {
    std::vector<std::string> lines(Dropped);
    if (Store.CharacterCount() == 0) {
        return lines;
    }
    lines.reserve(lines.size() + Store.LineCount());
    for (std::size_t line = 0; line < Store.LineCount(); ++line) {
        lines.emplace_back(Store.LineBytes(line));
    }
    return lines;
}

int TTextIn::LineCount() const {
    return static_cast<int>(Store.LineCount());
}

QString TTextIn::LineText(int line) const {
    if (line < 0 || line >= LineCount()) {
        return {};
    }
    return Decode(Store.LineBytes(static_cast<std::size_t>(line)));
}

TFontParam TTextIn::LookAt(int line, int column) const {
    if (line < 0 || line >= LineCount()) {
        return {};
    }
    const std::size_t start = Store.LineStart(static_cast<std::size_t>(line));
    std::uint16_t look = 0;
    for (const TTextStore::TRun& run : Store.RunsOf(static_cast<std::size_t>(line))) {
        if (run.Start > start + static_cast<std::size_t>(std::max(column, 0)) &&
            run.Start != start) {
            break;
        }
        look = run.Look;
    }
    return Store.Look(look);
}

int TTextIn::CharacterCount() const {
    return static_cast<int>(Store.CharacterCount());
}

int TTextIn::PositionOf(int line, int column) const {
    line = std::clamp(line, 0, LineCount() - 1);
    const auto length = static_cast<int>(Store.LineBytes(static_cast<std::size_t>(line)).size());
    return static_cast<int>(Store.PositionOfLine(static_cast<std::size_t>(line))) +
           std::clamp(column, 0, length);
}

int TTextIn::LineOfPosition(int position) const {
    return static_cast<int>(
        Store.LineOfPosition(static_cast<std::size_t>(std::clamp(position, 0, CharacterCount()))));
}

QString TTextIn::TextRange(int start, int end) const {
    start = std::clamp(start, 0, CharacterCount());
    end = std::clamp(end, start, CharacterCount());
    QString text;
    text.reserve(end - start);
    int line = LineOfPosition(start);
    int position = start;
    while (position < end) {
        const auto lineStart = static_cast<int>(Store.PositionOfLine(std::size_t(line)));
        const std::string_view bytes = Store.LineBytes(std::size_t(line));
        const int from = position - lineStart;
        const int to = std::min(end - lineStart, static_cast<int>(bytes.size()));
        if (to > from) {
            text += Decode(bytes.substr(std::size_t(from), std::size_t(to - from)));
        }
        position = lineStart + static_cast<int>(bytes.size());
        if (position < end) {
            text += QLatin1Char('\n');
            ++position;
        }
        ++line;
    }
    return text;
}

// --- selection ---

void TTextIn::SetSelection(int anchor, int position) {
    const int count = CharacterCount();
    if (!Selection.Set(std::clamp(anchor, 0, count), std::clamp(position, 0, count))) {
        return;
    }
    viewport()->update();
    AccessibleSelectionChanged(*this);
}

void TTextIn::ClearSelection() {
    SetSelection(Selection.Caret(), Selection.Caret());
}

void TTextIn::SelectAll() {
    SetSelection(0, CharacterCount());
}

QString TTextIn::SelectedText() const {
    return TextRange(SelectionStart(), SelectionEnd());
}

void TTextIn::Copy() const {
    if (HasSelection()) {
        QApplication::clipboard()->setText(SelectedText());
    }
}

} // namespace ivok
