// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_in.h"

#include "text_in_accessible.h"
#include "widget_text.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRawFont>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <cmath>
#include <limits>

namespace ivok {
namespace {

// Space between the frame and the text, as a rich-text document leaves it.
constexpr int kMargin = 4;
// The longest time appended text waits before it is painted.
constexpr int kFrameMs = 16;

// Every Windows-1252 byte as the character it shows.
const std::array<QChar, 256>& CharTable() {
    // Built once, on first use. A byte that ToQString turns into nothing stands for the character
    // of the same number, so every byte has exactly one character.
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> chars{};
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const QString one = ToQString(std::string_view(&c, 1));
            chars[static_cast<std::size_t>(byte)] = one.isEmpty() ? QChar(byte) : one.front();
        }
        return chars;
    }();
    return table;
}

// The result has as many characters as there are bytes. The rest of the class relies on this: a
// column counted in store bytes is also an index into the decoded text.
QString Decode(std::string_view bytes) {
    const std::array<QChar, 256>& table = CharTable();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        *out++ = table[static_cast<unsigned char>(c)];
    }
    return text;
}

// The run holding byte `at`, looking forward from `run` (a row is walked left to right).
std::size_t RunHolding(std::span<const TTextStore::TRun> runs, std::size_t run, std::size_t at) {
    // Passing back the run found for the previous byte makes a whole row cost one pass over the
    // runs. With runs starting at 0, 5 and 9, byte 6 is in run 1. The search cannot go back, so
    // bytes must be asked for in rising order.
    while (run + 1 < runs.size() && runs[run + 1].Start <= at) {
        ++run;
    }
    return run;
}

} // namespace

TTextIn::TTextIn(QWidget* parent) : QAbstractScrollArea(parent) {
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
    // The timer repeats the last drag point, so a pointer held still beyond an edge goes on
    // scrolling without mouse events. DragTo stops the timer once the pointer is back inside.
    connect(DragScroll, &QTimer::timeout, this, [this] {
        if (Dragging) {
            DragTo(DragPoint);
        } else {
            DragScroll->stop();
        }
    });
    // Comes last because the rewrap ends in ScheduleUpdate, which starts FrameTimer; the timer
    // must exist by then.
    SetFontName("");
}

TTextIn::~TTextIn() = default;

// --- looks ---

void TTextIn::SetFontName(const std::string& cp1252Name) {
    const QString name = ToQString(cp1252Name);
    // A family that is not installed falls back to the system's fixed-width font, so Family names
    // a face the system offers.
    Family = !name.isEmpty() && QFontDatabase::hasFamily(name)
                 ? name
                 : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    // The caches are cleared inside the callback, not before it: RewrapKeepingPlace first has to
    // find the reader's place with the old widths. TextWidth is never negative, so a width of -1
    // always differs from it and makes Relayout count every line again.
    RewrapKeepingPlace([this] {
        LookMetrics.clear();
        LookFonts.clear();
        Layout.Width = -1; // every line is wrapped again in the new face
    });
}

QFont TTextIn::FontFor(const TFontParam& look) const {
    QFont font(Family);
    // Qt accepts only point sizes above zero, so a look without a usable size is drawn at 1 point.
    font.setPointSize(look.Size > 0 ? look.Size : 1);
    font.setBold(look.bold());
    font.setItalic(look.italic());
    // Painted widths must be the sums of the characters' widths that wrapping counts.
    font.setKerning(false);
    return font;
}

// Fonts are made when a look is first used. The vector holds pointers, so a reference handed out
// earlier stays good when the vector grows; it ends when SetFontName or LookFor clears the cache.
const QFont& TTextIn::FontOfLook(std::uint16_t lookId) const {
    if (LookFonts.size() <= lookId) {
        LookFonts.resize(static_cast<std::size_t>(lookId) + 1);
    }
    std::unique_ptr<QFont>& font = LookFonts[lookId];
    if (!font) {
        font = std::make_unique<QFont>(FontFor(Store.Look(lookId)));
    }
    return *font;
}

// Filled on demand like the fonts. WrapRunsOf keeps addresses of these metrics while it asks for
// further looks, so each one must stay in place when the vector grows, which the pointers ensure.
const TLookMetrics& TTextIn::Metrics(std::uint16_t lookId) const {
    if (LookMetrics.size() <= lookId) {
        LookMetrics.resize(static_cast<std::size_t>(lookId) + 1);
    }
    std::unique_ptr<TLookMetrics>& metrics = LookMetrics[lookId];
    if (!metrics) {
        metrics = std::make_unique<TLookMetrics>();
        const QFont& font = FontOfLook(lookId);
        const QFontMetricsF fm(font, viewport());
        metrics->Advance.fill(-1.0F);
        // The font metrics and the raw font are captured by value because the function is kept in
        // the cache and outlives the local variables here.
        metrics->Measure = [fm, raw = QRawFont::fromFont(font)](unsigned char byte) {
            const QChar c = CharTable()[byte];
            // Asked of the face itself: measuring through the metrics shapes the character
            // as a string and costs far more. A character the face lacks is drawn from
            // another face: that one is measured as drawn.
            const QList<quint32> glyphs =
                raw.isValid() ? raw.glyphIndexesForString(QString(c)) : QList<quint32>();
            // Glyph index 0 is a font's mark for a character it does not have, so that case goes
            // on to the metrics below.
            if (glyphs.size() == 1 && glyphs.front() != 0) {
                const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
                if (advances.size() == 1) {
                    return static_cast<float>(advances.front().x());
                }
            }
            return static_cast<float>(fm.horizontalAdvance(c));
        };
        // Both parts are rounded up separately so that rows have whole pixel heights and no glyph
        // part is cut: an ascent of 10.2 and a descent of 2.5 give 11 + 3 = 14.
        metrics->Ascent = static_cast<int>(std::ceil(fm.ascent()));
        metrics->Height = metrics->Ascent + static_cast<int>(std::ceil(fm.descent()));
    }
    return *metrics;
}

// A look count that fell during LookId shows that ids changed their meaning. The caches are
// indexed by id, so they must be emptied before anything is measured or painted with the new ids.
std::uint16_t TTextIn::LookFor(const TFontParam& look) {
    const std::size_t before = Store.LookCount();
    const std::uint16_t id = Store.LookId(look);
    if (Store.LookCount() < before) {
        // The store renumbered its looks: the prepared fonts and widths no longer match.
        LookMetrics.clear();
        LookFonts.clear();
    }
    return id;
}

void TTextIn::SetBackground(TColor color) {
    QPalette p = palette();
    const QColor c = ToQColor(color);
    // All three colour groups are set so that the background does not change when the window loses
    // focus or is disabled. Background and paintEvent read the Active group only.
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

void TTextIn::MakeRoom(std::size_t incoming) {
    std::vector<std::string> lines;
    // A capacity of zero or less counts as one character.
    const auto capacity = static_cast<std::size_t>(std::max(Capacity, 1));
    if (Store.CharacterCount() + incoming <= capacity) {
        return;
    }
    // The rows of the lines about to go are counted before they go.
    Relayout();
    // The result is the index, in the old numbering, of the first line that stays, and so also the
    // number of lines that went. The text of those lines comes back in `lines`.
    const std::size_t firstKept = Store.MakeRoom(incoming, capacity, capacity / 8, &lines);
    if (firstKept == 0) {
        return;
    }
    // What went: its rows (for the scroll positions) and its characters (for the selection).
    std::size_t droppedChars = 0;
    // Each line takes one position more than its characters, for its line break: dropping "ab" and
    // "cd" moves every later position by 6.
    for (const std::string& line : lines) {
        droppedChars += line.size() + 1;
    }
    const auto droppedRows = static_cast<int>(Layout.RowStart[firstKept]);
    const std::uint32_t shift = Layout.RowStart[firstKept];
    // The row table is shifted instead of being counted again. With starts 0, 2, 3, 6 and one line
    // dropped, 2, 3, 6 are left, and taking away 2 gives 0, 1, 4.
    Layout.RowStart.erase(Layout.RowStart.begin(),
                          Layout.RowStart.begin() + static_cast<std::ptrdiff_t>(firstKept));
    for (std::uint32_t& start : Layout.RowStart) {
        start -= shift;
    }
    Layout.Known = Layout.Known > firstKept ? Layout.Known - firstKept : 0;

    const auto chars = static_cast<int>(droppedChars);
    // The selection moves with its text and is cut where the text went. If 25 characters go, a
    // selection from 10 to 40 becomes 0 to 15; one that lay wholly in the dropped text collapses
    // at 0. A caret without a selection is not carried along but goes to the start.
    if (HasSelection()) {
        Anchor -= chars;
        Cursor -= chars;
        if (Anchor < 0 && Cursor < 0) {
            Anchor = Cursor = 0;
        } else {
            Anchor = std::max(Anchor, 0);
            Cursor = std::max(Cursor, 0);
        }
    } else {
        Anchor = Cursor = 0;
    }
    AccessibleTextRemoved(*this, 0, chars);
    // The start of the batch's unannounced text moves with the positions too, and stops at 0 if
    // the drop reached into that text.
    if (AccessibleFrom >= 0) {
        AccessibleFrom = std::max(0, AccessibleFrom - chars);
    }

    KeptTop = TKeptTop{};
    // The scroll bar is not touched here. ScrollPosition and FinishBatch subtract this sum from
    // the value saved at the start of the batch.
    DroppedInBatch += droppedRows; // every append runs inside a batch
    if (RememberedBottom > 0) {
        RememberedBottom = std::max(0, RememberedBottom - droppedRows);
    }
    // A handler takes over the removed lines. Without one they are kept in Dropped, so that Lines
    // can still return the whole text in order.
    if (LinesDropped) {
        LinesDropped(std::move(lines));
    } else {
        Dropped.insert(Dropped.end(), std::make_move_iterator(lines.begin()),
                       std::make_move_iterator(lines.end()));
    }
}

void TTextIn::AddText(std::string_view cp1252, const TFontParam& look, bool newLine) {
    BeginBatch();
    // Room is made first because dropping lines renumbers positions and lines; the character and
    // line counts read below are then already in the new numbering. A new line needs one character
    // more, for its break.
    MakeRoom(cp1252.size() + (newLine ? 1 : 0));
    const std::uint16_t id = LookFor(look);
    // Assistive software hears of a batch's new text once, when the batch ends.
    if (AccessibleFrom < 0) {
        AccessibleFrom = CharacterCount();
    }
    // The last line may change: it is wrapped again.
    Layout.Known = std::min(Layout.Known, Store.LineCount() - 1);
    // A carriage return or line feed inside the text breaks the line, as in a text document.
    bool first = true;
    // Only the first part can join the last line, and only for InsertText; later parts each open a
    // line. Inserting "a\nb" adds "a" to the last line and appends "b" as a new one. A text that
    // ends in a break leaves an empty last part, which becomes an empty line.
    for (;;) {
        const std::size_t end = cp1252.find_first_of("\r\n");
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
}

void TTextIn::AppendText(std::string_view cp1252, int /*category*/, const TFontParam& look) {
    AddText(cp1252, look, true);
}

void TTextIn::InsertText(std::string_view cp1252, int /*category*/, const TFontParam& look) {
    AddText(cp1252, look, false);
}

void TTextIn::ClearAll() {
    {
        TBatchPause pause(*this);
        // Taken before the store is emptied, since the notice to assistive software needs the old
        // length.
        const int removed = CharacterCount();
        Store.Clear();
        Anchor = Cursor = 0;
        AccessibleTextRemoved(*this, 0, removed);
        Dropped.clear();
        KeptTop = TKeptTop{};
        // The zeros only keep the table indexable. With Known at 0, the Relayout inside
        // UpdateScrollBar counts the rows afresh.
        Layout.RowStart.assign(2, 0);
        Layout.Known = 0;
        verticalScrollBar()->setValue(0);
        UpdateScrollBar();
        ScheduleUpdate();
    }
    // A batch reopened on the empty window starts from its top.
    BatchScrollBase = 0;
}

std::vector<std::string> TTextIn::Lines() const {
    std::vector<std::string> lines(Dropped);
    // A store without characters adds nothing, so an empty window does not appear as one empty
    // line after the dropped ones.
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
    // The last run that starts at or before the column gives the look. With runs at columns 0 and
    // 5, column 4 has the first look and column 5 the second. Run starts count from the start of
    // the store's bytes, hence the added line start; the line's first run always applies, even for
    // a negative column.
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

// Both arguments are clamped, so a column far too large means the end of the line; the triple
// click passes the largest int for this purpose.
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
    // Each turn takes the part of one line and then the break after it, if the range reaches
    // further. For lines "ab" and "cd", range 1 to 4 takes "b", then the break at position 2, then
    // "c", giving "b\nc". A range that starts on a break adds no characters before it.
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
    anchor = std::clamp(anchor, 0, count);
    position = std::clamp(position, 0, count);
    // An unchanged selection causes neither a repaint nor a notice, so mouse moves within one
    // character cost little.
    if (anchor == Anchor && position == Cursor) {
        return;
    }
    Anchor = anchor;
    Cursor = position;
    viewport()->update();
    AccessibleSelectionChanged(*this);
}

void TTextIn::ClearSelection() {
    SetSelection(Cursor, Cursor);
}

void TTextIn::SelectAll() {
    SetSelection(0, CharacterCount());
}

QString TTextIn::SelectedText() const {
    return TextRange(SelectionStart(), SelectionEnd());
}

void TTextIn::Copy() const {
    // Without a selection the clipboard keeps what it holds.
    if (HasSelection()) {
        QApplication::clipboard()->setText(SelectedText());
    }
}

// --- layout ---

int TTextIn::TextWidth() const {
    // A window never shown has no width to wrap to: each line is one row until it shows.
    if (!isVisible()) {
        return 0;
    }
    // At least 1, because a width of 0 or less means "not wrapped" to the rest of the layout code.
    return std::max(1, viewport()->width() - 2 * kMargin);
}

// The result is a shared scratch list that the next call refills, so it must be used up before
// another line is asked for. Run starts become columns within the line.
const std::vector<TWrapRun>& TTextIn::WrapRunsOf(std::size_t line) const {
    const std::size_t start = Store.LineStart(line);
    ScratchRuns.clear();
    for (const TTextStore::TRun& run : Store.RunsOf(line)) {
        ScratchRuns.push_back(TWrapRun{static_cast<int>(run.Start - start), &Metrics(run.Look)});
    }
    return ScratchRuns;
}

// Must count as many rows as RowStartsOf lists for the same line, or scroll positions and painted
// rows would drift apart. An empty or unwrapped line counts as one row in both.
int TTextIn::RowsOfLine(std::size_t line) const {
    const std::string_view bytes = Store.LineBytes(line);
    if (Layout.Width <= 0 || bytes.empty()) {
        return 1;
    }
    return CountRows(bytes, WrapRunsOf(line), static_cast<float>(Layout.Width));
}

void TTextIn::RowStartsOf(std::size_t line, std::vector<int>& starts) const {
    const std::string_view bytes = Store.LineBytes(line);
    if (Layout.Width <= 0 || bytes.empty()) {
        starts.assign(1, 0);
        return;
    }
    WrapLine(bytes, WrapRunsOf(line), static_cast<float>(Layout.Width), starts);
}

// All rows of a line share one height and one ascent, the largest among its looks. Looks of height
// 14 with ascent 11 and height 18 with ascent 14 give 18 and 14. The height is at least 1 because
// UpdateScrollBar divides by it.
void TTextIn::LineRowSize(std::size_t line, int* height, int* ascent) const {
    int h = 0;
    int a = 0;
    for (const TTextStore::TRun& run : Store.RunsOf(line)) {
        const TLookMetrics& metrics = Metrics(run.Look);
        h = std::max(h, metrics.Height);
        a = std::max(a, metrics.Ascent);
    }
    *height = std::max(h, 1);
    *ascent = a;
}

// RowStart holds running sums: lines of 2, 1 and 3 rows give 0, 2, 3, 6, where entry i is the
// first row of line i and the last entry is the total. The entry of `firstLine` itself must
// already be right, which holds for any line up to Known.
void TTextIn::WrapLinesFrom(std::size_t firstLine) const {
    const std::size_t lines = Store.LineCount();
    Layout.RowStart.resize(lines + 1);
    Layout.RowStart[0] = 0;
    for (std::size_t line = firstLine; line < lines; ++line) {
        Layout.RowStart[line + 1] =
            Layout.RowStart[line] + static_cast<std::uint32_t>(RowsOfLine(line));
    }
    Layout.Known = lines;
}

// A new width makes all row counts worthless; otherwise only the lines from Known on are counted,
// so an append costs the wrapping of the last lines and not of the whole text.
void TTextIn::Relayout() const {
    const int width = TextWidth();
    if (width != Layout.Width) {
        Layout.Width = width;
        Layout.Known = 0;
    }
    if (Layout.Known < Store.LineCount() || Layout.RowStart.size() != Store.LineCount() + 1) {
        WrapLinesFrom(std::min(Layout.Known, Store.LineCount()));
    }
}

void TTextIn::UpdateScrollBar() {
    Relayout();
    const std::size_t lines = Store.LineCount();
    const auto total = static_cast<int>(Layout.RowStart[lines]);
    int maximum = 0;
    int page = 1;
    if (Layout.Width <= 0) {
        // Unwrapped text can be scrolled until its last row is on top; the page size is only an
        // estimate from the widget's own font.
        maximum = std::max(0, total - 1);
        const int spacing = fontMetrics().lineSpacing();
        page = std::max(1, spacing > 0 ? viewport()->height() / spacing : 1);
    } else {
        // The rows that fit whole at the bottom: the last page.
        const int visible = viewport()->height() - kMargin - 1;
        int y = 0;
        int fromBottom = 0;
        for (std::size_t line = lines; line-- > 0;) {
            int height = 0;
            int ascent = 0;
            LineRowSize(line, &height, &ascent);
            const auto rows = static_cast<int>(Layout.RowStart[line + 1] - Layout.RowStart[line]);
            // Lines are added from the bottom up until one does not fit whole. With 100 pixels, a
            // last line of 3 rows of 14 takes 42; of the 5 rows of 14 above it (100 - 42) / 14 = 4
            // fit. The page is then 7 rows, and with 8 rows in all the maximum is 1.
            if (y + rows * height > visible) {
                fromBottom += std::max(0, (visible - y) / height);
                break;
            }
            y += rows * height;
            fromBottom += rows;
        }
        maximum = std::max(0, total - fromBottom);
        page = std::max(1, fromBottom);
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(page);
    bar->setRange(0, maximum);
}

TTextIn::TRowRef TTextIn::RowAt(int row) const {
    const auto& starts = Layout.RowStart;
    const std::size_t lines = Store.LineCount();
    row = std::clamp(row, 0, std::max(0, static_cast<int>(starts[lines]) - 1));
    // The last line whose first row is at or before `row`.
    const auto it = std::upper_bound(starts.begin(), starts.begin() + static_cast<long>(lines),
                                     static_cast<std::uint32_t>(row));
    const auto line = static_cast<int>(it - starts.begin()) - 1;
    return TRowRef{std::max(line, 0), row - static_cast<int>(starts[std::size_t(line)])};
}

std::vector<TTextIn::TVisibleRow> TTextIn::VisibleRows() const {
    Relayout();
    std::vector<TVisibleRow> rows;
    const int bottom = viewport()->height();
    // The scroll value counts rows, so the first line may begin in the middle, at its row
    // first.Row. The last row listed may be only partly in view.
    const TRowRef first = RowAt(verticalScrollBar()->value());
    int y = kMargin;
    for (std::size_t line = std::size_t(first.Line); line < Store.LineCount() && y < bottom;
         ++line) {
        int height = 0;
        int ascent = 0;
        LineRowSize(line, &height, &ascent);
        const auto count = static_cast<int>(Layout.RowStart[line + 1] - Layout.RowStart[line]);
        for (int row = line == std::size_t(first.Line) ? first.Row : 0; row < count && y < bottom;
             ++row) {
            rows.push_back(TVisibleRow{static_cast<int>(line), row, y, height, ascent});
            y += height;
        }
    }
    return rows;
}

int TTextIn::ScrollPosition() const {
    if (BatchDepth == 0) {
        return verticalScrollBar()->value();
    }
    // During a batch the bar still shows its old value. The true place is the saved value less the
    // rows dropped since: 120 with 30 rows gone is 90.
    return std::max(0, BatchScrollBase - DroppedInBatch);
}

// --- batches ---

void TTextIn::BeginBatch() {
    // Only the outermost call saves the place; nested batches share it and the count of dropped
    // rows.
    if (BatchDepth++ == 0) {
        BatchScrollBase = verticalScrollBar()->value();
        DroppedInBatch = 0;
        ScrollToEnd = false;
    }
}

void TTextIn::EndBatch() {
    if (BatchDepth == 0) {
        return;
    }
    if (--BatchDepth == 0) {
        FinishBatch();
    }
}

int TTextIn::SuspendBatch() {
    const int depth = BatchDepth;
    if (depth > 0) {
        // Setting the depth to 1 makes one EndBatch finish the batch however deeply it was nested.
        // The old depth goes to ResumeBatch, so that the EndBatch calls still to come match again.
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
    // The range is updated before the value is set, because a scroll bar clamps its value to the
    // range it has at that moment.
    const int keep = std::max(0, BatchScrollBase - DroppedInBatch);
    UpdateScrollBar();
    QScrollBar* bar = verticalScrollBar();
    if (ScrollToEnd) {
        bar->setValue(bar->maximum());
        // One scroll position per line as the original saw them: the last line's append
        // saw the bottom less that line, whatever the size of the batch.
        RememberedBottom = std::max(RememberedBottom, bar->maximum() - 1);
    } else {
        // The reader keeps the same text in view when old lines go.
        bar->setValue(keep);
    }
    ScrollToEnd = false;
    DroppedInBatch = 0;
    BatchScrollBase = bar->value();
    ScheduleUpdate();
    if (AccessibleFrom >= 0) {
        AccessibleTextAppended(*this, AccessibleFrom);
        AccessibleFrom = -1;
    }
    // Called last, when the depth is zero and the bar has settled, so ScrollPosition already gives
    // the final place.
    if (OnBatchEnd) {
        OnBatchEnd();
    }
}

// Inside a batch the wish is only noted and carried out when the batch finishes; outside one it is
// carried out at once.
void TTextIn::RequestScrollToEnd() {
    ScrollToEnd = true;
    if (BatchDepth == 0) {
        BatchScrollBase = verticalScrollBar()->value();
        FinishBatch();
    }
}

// --- painting ---

void TTextIn::ScheduleUpdate() {
    if (UpdatePending) {
        return;
    }
    UpdatePending = true;
    // Repaints are spaced by what is left of the frame time. If the last paint was 5 ms ago, the
    // timer waits 11 ms; after 16 ms or more, or before any paint, it fires as soon as events are
    // handled.
    const qint64 since = SincePaint.isValid() ? SincePaint.elapsed() : kFrameMs;
    FrameTimer->start(static_cast<int>(std::max<qint64>(0, kFrameMs - since)));
}

void TTextIn::ApplyPendingUpdate() {
    UpdatePending = false;
    viewport()->update();
}

// For callers that need the screen up to date on return: repaint paints now, while update would
// wait for the event loop.
void TTextIn::Flush() {
    FrameTimer->stop();
    UpdatePending = false;
    UpdateScrollBar();
    viewport()->repaint();
}

void TTextIn::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // The scroll value counts rows of varying height, not pixels, so nothing is shifted; the rows
    // are painted again from the new top.
    ScheduleUpdate();
}

void TTextIn::RewrapKeepingPlace(const std::function<void()>& change) {
    // Rows before the change, counted in full: the place of the reader and of the remembered
    // bottom as a line and the first column of their row.
    if (Layout.Known < Store.LineCount() || Layout.RowStart.size() != Store.LineCount() + 1) {
        // Relayout is not used here because it would take up the new width at once, and the old
        // places could no longer be found.
        WrapLinesFrom(std::min(Layout.Known, Store.LineCount()));
    }
    struct TPlace {
        int Line = 0;
        int Column = 0;
    };
    std::vector<int> starts;
    const auto placeOf = [this, &starts](int row) {
        const TRowRef ref = RowAt(row);
        RowStartsOf(std::size_t(ref.Line), starts);
        // A place is kept as line and column because row numbers mean something else after the
        // rewrap.
        return TPlace{ref.Line, starts[std::size_t(std::min(ref.Row, int(starts.size()) - 1))]};
    };
    QScrollBar* bar = verticalScrollBar();
    const int oldValue = ScrollPosition();
    const bool atBottom = oldValue >= bar->maximum();
    // Wider, then narrower again: the text that was on top at first stays there, as long as
    // the reader has not scrolled in between.
    TPlace top = placeOf(oldValue);
    // Suppose rows start at 0, 40, 80 and the top one at 80. Wider rows start at 0, 60, 120, so
    // the top row now starts at 60. Narrowed again, column 60 would lead to the row at 40, one too
    // high; the kept column 80 finds the right row.
    if (KeptTop.Value == oldValue && KeptTop.Line >= 0 && KeptTop.Line < LineCount() &&
        top.Line == KeptTop.Line) {
        top.Column = KeptTop.Column;
    }
    // A negative value means that no bottom has been remembered, and it must stay so.
    const bool bottomKnown = RememberedBottom >= 0;
    const int bottomBelowTop = RememberedBottom - oldValue;
    const TPlace bottom = placeOf(std::max(RememberedBottom, 0));
    change();
    UpdateScrollBar();
    // Works on the new layout, so it may be called only after change() and UpdateScrollBar.
    const auto rowOf = [this](TPlace place) {
        return static_cast<int>(Layout.RowStart[std::size_t(place.Line)]) +
               RowOfColumn(place.Line, place.Column);
    };
    // A reader at the end stays at the end; one who scrolled back keeps the same text on top.
    bar->setValue(atBottom ? bar->maximum() : rowOf(top));
    KeptTop = TKeptTop{bar->value(), top.Line, top.Column};
    if (bottomKnown) {
        // For a reader at the end the remembered bottom keeps its distance in rows from the top;
        // otherwise it follows its own text.
        RememberedBottom = atBottom ? std::max(0, bar->value() + bottomBelowTop) : rowOf(bottom);
    }
    if (BatchDepth > 0) {
        // A running batch ends at the same place, less the rows it drops.
        BatchScrollBase = bar->value() + DroppedInBatch;
    }
    ScheduleUpdate();
}

void TTextIn::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (TextWidth() != Layout.Width) {
        // The change is empty because the new width is itself the change; UpdateScrollBar picks it
        // up between the two place lookups.
        RewrapKeepingPlace([] {});
    } else {
        // With the width unchanged no line wraps anew, but a new height changes how many rows the
        // last page holds.
        UpdateScrollBar();
        ScheduleUpdate();
    }
}

void TTextIn::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // While hidden the text counts as unwrapped, so the first real wrapping happens here.
    if (TextWidth() != Layout.Width) {
        RewrapKeepingPlace([] {});
    }
}

void TTextIn::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        viewport()->update();
    }
}

qreal TTextIn::XOfColumn(int line, int row, int column) const {
    std::vector<int> starts;
    RowStartsOf(std::size_t(line), starts);
    const int from = starts[std::size_t(std::clamp(row, 0, int(starts.size()) - 1))];
    const std::string_view bytes = Store.LineBytes(std::size_t(line));
    const auto lineStart = Store.LineStart(std::size_t(line));
    const std::span<const TTextStore::TRun> runs = Store.RunsOf(std::size_t(line));
    float x = 0.0F;
    std::size_t run = 0;
    // The distance is counted from the start of the row, without the margin. The running x goes
    // into AdvanceAfter, as it does in PaintRow and ColumnAtX, so all three agree on where a
    // character stands.
    for (int c = from; c < column && c < int(bytes.size()); ++c) {
        run = RunHolding(runs, run, lineStart + std::size_t(c));
        x = AdvanceAfter(Metrics(runs[run].Look), static_cast<unsigned char>(bytes[std::size_t(c)]),
                         x);
    }
    return x;
}

int TTextIn::ColumnAtX(int line, int row, qreal x) const {
    std::vector<int> starts;
    RowStartsOf(std::size_t(line), starts);
    const auto r = std::size_t(std::clamp(row, 0, int(starts.size()) - 1));
    const std::string_view bytes = Store.LineBytes(std::size_t(line));
    const int from = starts[r];
    const int to = r + 1 < starts.size() ? starts[r + 1] : int(bytes.size());
    const auto lineStart = Store.LineStart(std::size_t(line));
    const std::span<const TTextStore::TRun> runs = Store.RunsOf(std::size_t(line));
    float left = 0.0F;
    std::size_t run = 0;
    for (int c = from; c < to; ++c) {
        run = RunHolding(runs, run, lineStart + std::size_t(c));
        const float right = AdvanceAfter(Metrics(runs[run].Look),
                                         static_cast<unsigned char>(bytes[std::size_t(c)]), left);
        // The nearer edge wins: for a character from 10 to 20, x = 14 gives the column before it
        // and x = 15 goes on to the next.
        if (x < (left + right) / 2) {
            return c;
        }
        left = right;
    }
    // Past the end of a wrapped row: before the first character of the next row, which a
    // blank ends; the end of the last row is the end of the line.
    if (r + 1 < starts.size() && to > from) {
        // The column `to` already belongs to the next row, so after a blank the place before the
        // blank is taken and stays on this row. In "hello world" wrapped at column 6, a click
        // right of "hello" gives 5.
        return to - 1 >= from && (bytes[std::size_t(to - 1)] == ' ') ? to - 1 : to;
    }
    return to;
}

void TTextIn::PaintRow(QPainter& painter, const TVisibleRow& row, int selStart, int selEnd) const {
    std::vector<int> starts;
    RowStartsOf(std::size_t(row.Line), starts);
    const std::string_view bytes = Store.LineBytes(std::size_t(row.Line));
    const int from = starts[std::size_t(row.Row)];
    const int to = std::size_t(row.Row) + 1 < starts.size() ? starts[std::size_t(row.Row) + 1]
                                                            : int(bytes.size());
    const auto lineStart = Store.LineStart(std::size_t(row.Line));
    const auto linePosition = static_cast<int>(Store.PositionOfLine(std::size_t(row.Line)));
    const std::span<const TTextStore::TRun> runs = Store.RunsOf(std::size_t(row.Line));
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    const QColor highlightedText = palette().color(QPalette::Active, QPalette::HighlightedText);
    // Every piece stands on the line's largest ascent, so looks of different sizes share a
    // baseline.
    const qreal baseline = row.Top + row.Ascent;

    float x = 0.0F;
    std::size_t run = 0;
    int c = from;
    while (c < to) {
        run = RunHolding(runs, run, lineStart + std::size_t(c));
        const TLookMetrics& metrics = Metrics(runs[run].Look);
        const bool selected = linePosition + c >= selStart && linePosition + c < selEnd;
        // A piece: the characters up to the next change of look, of selection, or a tab.
        int end = c + 1;
        const int runEnd =
            run + 1 < runs.size() ? int(runs[run + 1].Start - lineStart) : int(bytes.size());
        // A selection of columns 3 to 6 in a row of 10 gives the pieces 0-3, 3-6 and 6-10. Without
        // a selection both bounds are -1, so no character counts as selected and the edge is the
        // row's end.
        const int selectionEdge =
            selected ? selEnd - linePosition
                     : (selStart > linePosition + c ? selStart - linePosition : to);
        const int limit = std::min({to, runEnd, selectionEdge});
        // A tab always forms a piece alone: it takes up width and may be highlighted, but no glyph
        // is drawn for it.
        if (bytes[std::size_t(c)] != '\t') {
            while (end < limit && bytes[std::size_t(end)] != '\t') {
                ++end;
            }
        }
        // The piece's width is the sum used for wrapping, not what drawText would report, so
        // highlights and following pieces meet without gaps.
        float right = x;
        for (int i = c; i < end; ++i) {
            right = AdvanceAfter(metrics, static_cast<unsigned char>(bytes[std::size_t(i)]), right);
        }
        if (selected) {
            painter.fillRect(QRectF(kMargin + x, row.Top, right - x, row.Height), highlight);
        }
        if (bytes[std::size_t(c)] != '\t') {
            painter.setFont(FontOfLook(runs[run].Look));
            painter.setPen(selected ? highlightedText : ToQColor(Store.Look(runs[run].Look).Color));
            painter.drawText(QPointF(kMargin + x, baseline),
                             Decode(bytes.substr(std::size_t(c), std::size_t(end - c))));
        }
        x = right;
        c = end;
    }
}

void TTextIn::paintEvent(QPaintEvent* event) {
    // ScheduleUpdate measures the frame time from here, so paints asked for by the system count as
    // well.
    SincePaint.start();
    QPainter painter(viewport());
    // The viewport is marked opaque, so the margins and the area below the last row must be filled
    // here or old pixels would stay.
    painter.fillRect(event->rect(), palette().color(QPalette::Active, QPalette::Base));
    // A selection shows while the window has the focus only, as a text window's does.
    const bool showSelection = HasSelection() && hasFocus();
    const int selStart = showSelection ? SelectionStart() : -1;
    const int selEnd = showSelection ? SelectionEnd() : -1;
    for (const TVisibleRow& row : VisibleRows()) {
        if (row.Top + row.Height < event->rect().top() || row.Top > event->rect().bottom()) {
            continue;
        }
        PaintRow(painter, row, selStart, selEnd);
    }
}

// --- geometry ---

int TTextIn::RowOfColumn(int line, int column) const {
    std::vector<int> starts;
    RowStartsOf(std::size_t(line), starts);
    int row = 0;
    // A column equal to a row's start belongs to that row: with starts 0, 6, 12, column 6 is in
    // row 1.
    while (std::size_t(row) + 1 < starts.size() && starts[std::size_t(row) + 1] <= column) {
        ++row;
    }
    return row;
}

// Gives an empty rectangle when the position's row is not in view. At the end of a line, where
// there is no character, the width is 1.
QRect TTextIn::CharacterRect(int position) const {
    Relayout();
    position = std::clamp(position, 0, CharacterCount());
    const int line = LineOfPosition(position);
    const int column = position - static_cast<int>(Store.PositionOfLine(std::size_t(line)));
    const int row = RowOfColumn(line, column);
    for (const TVisibleRow& visible : VisibleRows()) {
        if (visible.Line != line || visible.Row != row) {
            continue;
        }
        const qreal left = XOfColumn(line, row, column);
        const std::string_view bytes = Store.LineBytes(std::size_t(line));
        qreal width = 1;
        if (column < int(bytes.size())) {
            width = std::max<qreal>(1, XOfColumn(line, row, column + 1) - left);
        }
        return QRectF(kMargin + left, visible.Top, width, visible.Height).toAlignedRect();
    }
    return {};
}

int TTextIn::PositionAt(QPoint point) const {
    const std::vector<TVisibleRow> rows = VisibleRows();
    if (rows.empty()) {
        return -1;
    }
    // A point above the rows takes the first row and one below them the last, so a drag outside
    // the window still finds a position. The result is -1 only when no row is in view.
    const TVisibleRow* hit = &rows.back();
    if (point.y() < rows.front().Top) {
        hit = &rows.front();
    } else {
        for (const TVisibleRow& row : rows) {
            if (point.y() < row.Top + row.Height) {
                hit = &row;
                break;
            }
        }
    }
    const int column = ColumnAtX(hit->Line, hit->Row, point.x() - kMargin);
    return static_cast<int>(Store.PositionOfLine(std::size_t(hit->Line))) + column;
}

void TTextIn::ShowPosition(int position) {
    Relayout();
    const int line = LineOfPosition(position);
    const int column = position - static_cast<int>(Store.PositionOfLine(std::size_t(line)));
    const int row = RowOfColumn(line, column);
    const int target = static_cast<int>(Layout.RowStart[std::size_t(line)]) + row;
    QScrollBar* bar = verticalScrollBar();
    if (target < bar->value()) {
        bar->setValue(target);
    } else if (target >= bar->value() + bar->pageStep()) {
        // Scrolls no further than needed. With a page of 10 and row 20 on top, row 35 brings row
        // 26 to the top and so becomes the last of the page.
        bar->setValue(target - bar->pageStep() + 1);
    }
}

// --- pointer and keys ---

void TTextIn::SelectWordAt(int position, int* start, int* end) const {
    const int line = LineOfPosition(position);
    const auto lineStart = static_cast<int>(Store.PositionOfLine(std::size_t(line)));
    const QString text = LineText(line);
    const int column = std::clamp(position - lineStart, 0, int(text.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(column);
    int from = column;
    int to = column;
    // On a boundary the word to the right is taken, so `from` is the column itself. At the end of
    // the text there is nothing to the right, and the word before is taken. toPreviousBoundary
    // moves the finder, which must go back before the end is sought.
    if (!finder.isAtBoundary() || column == text.size()) {
        from = finder.toPreviousBoundary();
        finder.setPosition(column);
    }
    to = finder.toNextBoundary();
    // The finder answers -1 when it has no boundary to offer, as on an empty line, which gives an
    // empty range.
    if (from < 0) {
        from = 0;
    }
    if (to < 0) {
        to = int(text.size());
    }
    *start = lineStart + from;
    *end = lineStart + to;
}

void TTextIn::ExtendSelectionTo(int position) {
    if (position < 0) {
        return;
    }
    if (!WordDrag) {
        SetSelection(Anchor, position);
        return;
    }
    int start = 0;
    int end = 0;
    SelectWordAt(position, &start, &end);
    // The word first double-clicked stays selected whichever way the drag goes. With that word at
    // 10 to 15, dragging to a word at 3 to 7 selects from 15 back to 3, and dragging to one at 20
    // to 24 selects 10 to 24.
    if (start < WordAnchorStart) {
        SetSelection(WordAnchorEnd, start);
    } else {
        SetSelection(WordAnchorStart, std::max(end, WordAnchorEnd));
    }
}

void TTextIn::mousePressEvent(QMouseEvent* event) {
    // Other buttons leave the selection alone, so it is still there when their release emits
    // MouseUp.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    const int position = PositionAt(at);
    if (position < 0) {
        return;
    }
    WordDrag = false;
    Dragging = true;
    // A third press reaches this handler as an ordinary one, so it is recognised by its time and
    // distance from the double click.
    const bool tripleClick =
        SinceDoubleClick.isValid() &&
        SinceDoubleClick.elapsed() < QApplication::doubleClickInterval() &&
        (at - DoubleClickAt).manhattanLength() < QApplication::startDragDistance();
    // Cleared on every left press, so a fourth quick click starts afresh instead of taking the
    // line again.
    SinceDoubleClick.invalidate();
    if (tripleClick) {
        // A third click takes the whole line.
        const int line = LineOfPosition(position);
        SetSelection(PositionOf(line, 0), PositionOf(line, std::numeric_limits<int>::max()));
    } else if ((event->modifiers() & Qt::ShiftModifier) != 0) {
        SetSelection(Anchor, position);
    } else {
        SetSelection(position, position);
    }
    event->accept();
}

void TTextIn::DragTo(QPoint at) {
    QScrollBar* bar = verticalScrollBar();
    // Held past an edge, the pointer scrolls the text along, a row at a time.
    const bool outside = at.y() < 0 || at.y() > viewport()->height();
    if (at.y() < 0) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    } else if (at.y() > viewport()->height()) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    // Comes after the scroll step, so the position is looked up among the rows that have just come
    // into view.
    ExtendSelectionTo(PositionAt(at));
    DragPoint = at;
    if (outside && !DragScroll->isActive()) {
        DragScroll->start();
    } else if (!outside) {
        DragScroll->stop();
    }
}

void TTextIn::mouseMoveEvent(QMouseEvent* event) {
    if (!Dragging || (event->buttons() & Qt::LeftButton) == 0) {
        return;
    }
    DragTo(event->position().toPoint());
    event->accept();
}

void TTextIn::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const int position = PositionAt(event->position().toPoint());
    if (position < 0) {
        return;
    }
    // The word's bounds are kept as the fixed part for ExtendSelectionTo, should the button stay
    // down and the pointer move.
    SelectWordAt(position, &WordAnchorStart, &WordAnchorEnd);
    SetSelection(WordAnchorStart, WordAnchorEnd);
    WordDrag = true;
    Dragging = true;
    SinceDoubleClick.start();
    DoubleClickAt = event->position().toPoint();
    event->accept();
}

void TTextIn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Dragging = false;
        DragScroll->stop();
        QClipboard* clipboard = QApplication::clipboard();
        // Only some platforms, such as X11, have a separate selection clipboard; there a finished
        // selection can be pasted with the middle button.
        if (HasSelection() && clipboard->supportsSelection()) {
            clipboard->setText(SelectedText(), QClipboard::Selection);
        }
    }
    event->accept();
    // Sent for every button, after the selection is settled. The point is converted from the
    // viewport to this widget, since the frame lies between them.
    emit MouseUp(event->button(), viewport()->mapTo(this, event->position().toPoint()));
}

void TTextIn::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy ||
        (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier)) {
        Copy();
        event->accept();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        SelectAll();
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers commands =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Shift is not among the command keys, so capitals count as typing, while Ctrl, Alt and Meta
    // combinations do not.
    const bool printable =
        commands == Qt::NoModifier && !event->text().isEmpty() && event->text().front().isPrint();
    // Backspace edits the line being typed, as every other typing key does.
    const bool backspace = commands == Qt::NoModifier && event->key() == Qt::Key_Backspace;
    if (enter || printable || backspace) {
        emit TypingKey(event);
        event->accept();
        return;
    }
    // -1 means that the key does not move the reading caret, and the event goes on to the base
    // class.
    const int moved = ReadingCaretTarget(event->key(), event->modifiers());
    if (moved >= 0) {
        const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
        // With Shift the anchor stays and the selection grows; without it both ends move together
        // and leave only a caret.
        SetSelection(extend ? Anchor : moved, moved);
        ShowPosition(moved);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

int TTextIn::ReadingCaretTarget(int key, Qt::KeyboardModifiers modifiers) const {
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const int count = CharacterCount();
    const int line = LineOfPosition(Cursor);
    const int column = Cursor - PositionOf(line, 0);
    // Up, Down and the page keys move by whole lines of text, not by wrapped rows. The column is
    // cut to the target's length: from column 12 to a line of 5 characters the caret lands at 5,
    // and the next move starts from there.
    const auto onLine = [this](int target, int column) {
        target = std::clamp(target, 0, LineCount() - 1);
        return PositionOf(target, 0) + std::min(column, static_cast<int>(LineText(target).size()));
    };
    // A page is as many lines as rows show, at least one.
    const int page = std::max(1, static_cast<int>(VisibleRows().size()) - 1);
    switch (key) {
    case Qt::Key_Left:
        // Line breaks have positions of their own, so Left and Right pass from one line to the
        // next without special care.
        return std::max(0, Cursor - 1);
    case Qt::Key_Right:
        return std::min(count, Cursor + 1);
    case Qt::Key_Up:
        return onLine(line - 1, column);
    case Qt::Key_Down:
        return onLine(line + 1, column);
    case Qt::Key_PageUp:
        return onLine(line - page, column);
    case Qt::Key_PageDown:
        return onLine(line + page, column);
    case Qt::Key_Home:
        return ctrl ? 0 : PositionOf(line, 0);
    case Qt::Key_End:
        return ctrl ? count : PositionOf(line, 0) + static_cast<int>(LineText(line).size());
    default:
        return -1;
    }
}

void TTextIn::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The selection is painted only while the window has the focus, so gaining or losing it
    // changes the picture only when something is selected.
    if (HasSelection()) {
        viewport()->update();
    }
}

void TTextIn::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    if (HasSelection()) {
        viewport()->update();
    }
}

} // namespace ivok
