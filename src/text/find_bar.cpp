// SPDX-License-Identifier: GPL-2.0-or-later
#include "find_bar.h"

#include "text_in.h"
#include "widget_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ivok {
namespace {

// A slice scans about this many bytes; slices follow each other until this much time has
// gone, then the event loop has its turn.
constexpr std::size_t kSliceBytes = 16 * 1024;
// The time is checked between slices, so a run may go past this by the length of its last slice.
constexpr qint64 kSliceLoopMs = 4;

// The matches that are not the current one.
const QColor kMatchBackground(255, 230, 120);
// Fixed together with the background: a light text colour would be unreadable on the pale yellow.
const QColor kMatchForeground(0, 0, 0);

} // namespace

// Two timers drive the bar: PaceTimer holds back a search while words are typed, SliceTimer runs
// it piece by piece. The bar registers with Text as decorator and event filter, which the
// destructor has to undo. FilterView shares the parent of Text, so the geometry of Text can be
// given to it unchanged.
TFindBar::TFindBar(TTextIn& text, QWidget* parent) : QWidget(parent), Text(text), TextAlive(&text) {
    setObjectName(QStringLiteral("FindBar"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    FirstRow = new QHBoxLayout;
    SecondRow = new QHBoxLayout;
    rows->addLayout(FirstRow);
    rows->addLayout(SecondRow);
    Field = new QLineEdit(this);
    Field->setObjectName(QStringLiteral("FindText"));
    Field->setAccessibleName(QStringLiteral("Find"));
    MatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    MatchCase->setObjectName(QStringLiteral("FindMatchCase"));
    Regex = new QCheckBox(QStringLiteral("&Regular expression"), this);
    Regex->setObjectName(QStringLiteral("FindRegex"));
    Filter = new QCheckBox(QStringLiteral("&Only matching lines"), this);
    Filter->setObjectName(QStringLiteral("FindFilter"));
    Previous = new QPushButton(QStringLiteral("&Previous"), this);
    Previous->setObjectName(QStringLiteral("FindPrevious"));
    Next = new QPushButton(QStringLiteral("&Next"), this);
    Next->setObjectName(QStringLiteral("FindNext"));
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("FindClose"));
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("FindStatus"));
    for (QWidget* control : {static_cast<QWidget*>(MatchCase), static_cast<QWidget*>(Regex),
                             static_cast<QWidget*>(Filter), static_cast<QWidget*>(Previous),
                             static_cast<QWidget*>(Next), static_cast<QWidget*>(CloseButton)}) {
        // The caption without its mnemonic mark is what a screen reader says.
        auto* button = qobject_cast<QAbstractButton*>(control);
        // text() returns a copy, so only the spoken name loses the mark: "Match &case" is named
        // "Match case" and keeps its shortcut.
        button->setAccessibleName(button->text().remove(QLatin1Char('&')));
    }
    // The words typed stay readable however narrow the window, the captions are never cut,
    // and a long status takes what room is left rather than pushing the controls out.
    Field->setMinimumWidth(Field->fontMetrics().averageCharWidth() * 16);
    for (QCheckBox* toggle : {MatchCase, Regex, Filter}) {
        toggle->setMinimumWidth(toggle->sizeHint().width());
    }
    Status->setMinimumWidth(Status->fontMetrics().horizontalAdvance(QStringLiteral("999 of 999")));
    Status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Arrange(true);

    PaceTimer = new QTimer(this);
    PaceTimer->setSingleShot(true);
    SliceTimer = new QTimer(this);
    SliceTimer->setInterval(0);
    Clock.start();
    connect(PaceTimer, &QTimer::timeout, this, [this] { StartSearch(); });
    connect(SliceTimer, &QTimer::timeout, this, [this] { RunSlices(); });
    connect(Field, &QLineEdit::textChanged, this, [this] { Typed(); });
    connect(MatchCase, &QCheckBox::toggled, this, [this] { StartSearch(); });
    connect(Regex, &QCheckBox::toggled, this, [this] { StartSearch(); });
    // The matches are the same with or without the filter, so no new search is needed.
    connect(Filter, &QCheckBox::toggled, this, [this] { ShowFilter(); });
    connect(Previous, &QPushButton::clicked, this, [this] { Step(true); });
    connect(Next, &QPushButton::clicked, this, [this] { Step(false); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { Close(); });
    connect(&Text, &TTextIn::LinesDropped, this,
            [this](std::size_t count, std::size_t prepended) { LinesDropped(count, prepended); });
    // New lines are searched as they come (the search picks up where it stopped).
    connect(&Text, &TTextIn::TextAdded, this, [this] {
        // A running search needs no start, since RunSlices reads the line count anew for each
        // slice, and a pending PaceTimer begins a new search anyway.
        if (isVisible() && Searching.Active() && !Refused && !SliceTimer->isActive() &&
            !PaceTimer->isActive()) {
            SliceTimer->start();
        }
    });
    connect(&Text, &TTextIn::Cleared, this, [this] {
        // Current is an index into the match list, so it cannot outlive the cleared matches.
        Searching.Cleared();
        Current = -1;
        // Found again from nothing: the status and the filter start over.
        Fresh = true;
        if (Searching.Active()) {
            SliceTimer->start();
        }
    });
    // Filtering the field catches Enter and Escape before the line edit handles them. The filter
    // on the bar catches key presses that a button or check box left unhandled and passed up to
    // its parent.
    Field->installEventFilter(this);
    installEventFilter(this);

    FilterView = new TTextIn(Text.parentWidget());
    FilterView->setObjectName(QStringLiteral("FindFilterView"));
    FilterView->setAccessibleName(QStringLiteral("Matching lines"));
    FilterView->hide();
    Text.installEventFilter(this);
    Text.AddDecorator(this);
    hide();
}

// A shared parent may have deleted Text already, which the plain reference cannot tell. The
// QPointer is null then, and there is nothing left to unregister from.
TFindBar::~TFindBar() {
    if (TextAlive) {
        Text.RemoveDecorator(this);
        Text.removeEventFilter(this);
    }
}

// The field and the status can shrink, so they count with their minimum widths. The six others
// count with their size hints, below which a caption would be cut. Eight controls in a row leave
// seven gaps.
int TFindBar::OneRowWidth() const {
    int width = Field->minimumWidth() + Status->minimumWidth();
    for (const QWidget* control :
         {static_cast<const QWidget*>(Previous), static_cast<const QWidget*>(Next),
          static_cast<const QWidget*>(MatchCase), static_cast<const QWidget*>(Regex),
          static_cast<const QWidget*>(Filter), static_cast<const QWidget*>(CloseButton)}) {
        width += control->sizeHint().width();
    }
    const QMargins margins = layout()->contentsMargins();
    return width + FirstRow->spacing() * 7 + margins.left() + margins.right();
}

// Each control may sit in either row, so all are taken out of both before they are added again in
// order. In the very first call they are in neither, and removing them does nothing.
void TFindBar::Arrange(bool oneRow) {
    for (QWidget* control : {static_cast<QWidget*>(Field), static_cast<QWidget*>(Previous),
                             static_cast<QWidget*>(Next), static_cast<QWidget*>(MatchCase),
                             static_cast<QWidget*>(Regex), static_cast<QWidget*>(Filter),
                             static_cast<QWidget*>(Status), static_cast<QWidget*>(CloseButton)}) {
        FirstRow->removeWidget(control);
        SecondRow->removeWidget(control);
    }
    FirstRow->addWidget(Field, 3);
    FirstRow->addWidget(Previous);
    FirstRow->addWidget(Next);
    QHBoxLayout* toggles = oneRow ? FirstRow : SecondRow;
    toggles->addWidget(MatchCase);
    toggles->addWidget(Regex);
    toggles->addWidget(Filter);
    toggles->addWidget(Status, 1);
    FirstRow->addWidget(CloseButton);
    // The rows forget their sizes themselves; the bar's own layout has to be told.
    layout()->invalidate();
}

int TFindBar::HeightFor(int width) {
    const bool oneRow = width >= OneRowWidth();
    // The second row is empty exactly when the one-row arrangement is in use, so its count records
    // the mode, and the controls move only when that changes.
    if (oneRow != (SecondRow->count() == 0)) {
        Arrange(oneRow);
    }
    return sizeHint().height();
}

bool TFindBar::HoldsFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    return isVisible() && focus != nullptr && isAncestorOf(focus);
}

void TFindBar::Open() {
    if (!isVisible()) {
        // Read before the bar takes up room and a search scrolls the text. Opening a bar that is
        // already open keeps the first answer.
        WasAtEnd = Text.AtEnd();
    }
    const QString selected = Text.SelectedText();
    const bool wasOpen = isVisible();
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n'))) {
        // This signals textChanged, and so leads to Typed, only if the words differ. The same
        // words give no signal, which is why a reopened bar may have to start the search itself.
        Field->setText(selected);
    }
    show();
    // Opened again on the same words: the search starts over (the lines have changed since).
    if (!wasOpen && !Searching.Active() && !Field->text().isEmpty()) {
        StartSearch();
    }
    Field->setFocus(Qt::ShortcutFocusReason);
    Field->selectAll();
}

// The timers stop before the search does, so no slice runs on a stopped search. Text is shown
// again because the filter may have hidden it. The words stay in the field for the next Open.
void TFindBar::Close() {
    PaceTimer->stop();
    SliceTimer->stop();
    Searching.Stop();
    Current = -1;
    Pace.Reset();
    FilterView->hide();
    Text.show();
    hide();
    // Marks are collected at paint time and Decorate adds none for a hidden bar, so a repaint
    // removes them.
    Text.viewport()->update();
    if (WasAtEnd) {
        Text.ScrollToEnd();
    }
    emit Closed();
}

// A timer that is already running is not restarted, so steady typing cannot keep pushing the
// search back.
void TFindBar::Typed() {
    const qint64 wait = Pace.Changed(Clock.elapsed());
    if (wait == 0) {
        PaceTimer->stop();
        StartSearch();
    } else if (!PaceTimer->isActive()) {
        // One search when the interval is over, with the text as it is by then.
        PaceTimer->start(static_cast<int>(wait));
    }
}

// Typing, the two search toggles, Open and Finish all start a search here. An empty field stops
// the search, and a refused expression shows its reason. Otherwise only SliceTimer is started, and
// the result appears later, through SearchDone.
void TFindBar::StartSearch() {
    PaceTimer->stop();
    Pace.Searched(Clock.elapsed());
    Current = -1;
    Refused = false;
    Fresh = true;
    SliceTimer->stop();
    const std::string text = FromQString(Field->text());
    if (text.empty()) {
        Searching.Stop();
        SetStatus({});
        ShowFilter();
        Text.viewport()->update();
        return;
    }
    const std::string refused =
        Searching.Start(TFindQuery{text, MatchCase->isChecked(), Regex->isChecked()}, &Engine);
    if (!refused.empty()) {
        // Keeps added text from starting slices and Step from moving to a match.
        Refused = true;
        SetStatus(ToQString(refused));
        ShowFilter();
        Text.viewport()->update();
        return;
    }
    SliceTimer->start();
}

// An unfinished search leaves SliceTimer running, so the next turn of the event loop goes on with
// it. At least one slice runs in each turn, so the search always gets a chance to advance.
void TFindBar::RunSlices() {
    QElapsedTimer slice;
    slice.start();
    const auto lines = [this](std::size_t line) { return Text.LineBytes(int(line)); };
    bool done = false;
    do {
        done = Searching.Step(lines, std::size_t(Text.LineCount()), kSliceBytes);
    } while (!done && slice.elapsed() < kSliceLoopMs);
    if (done) {
        SliceTimer->stop();
        SearchDone();
    }
}

// A pending search has to be started first, because that is what sets SliceTimer going. For an
// empty field or a refused expression the timer stays stopped and the loop is skipped.
void TFindBar::Finish() {
    if (PaceTimer->isActive()) {
        StartSearch();
    }
    while (SliceTimer->isActive()) {
        RunSlices();
    }
}

void TFindBar::SearchDone() {
    // The first finish after StartSearch or a cleared text is fresh; later ones, for added lines,
    // are not. The flag is reset here, ahead of the early return.
    const bool fresh = Fresh;
    Fresh = false;
    // New lines were searched: the count grows, the reader stays where they are (unless these
    // are the first matches at all).
    if (!fresh && (Current >= 0 || Searching.Matches().empty())) {
        if (Current >= 0) {
            SetStatus(ToQString(
                FindStatusText(Current, Searching.Matches().size(), false, false, false)));
        }
        ExtendFilter();
        Text.viewport()->update();
        return;
    }
    if (Current < 0 && !Searching.Matches().empty()) {
        // The newest match at or above the bottom of the view: the reader sees it at once.
        const std::vector<TVisibleRow> rows = Text.ShownRows();
        const std::size_t below =
            rows.empty() ? std::size_t(Text.LineCount()) : std::size_t(rows.back().Line) + 1;
        const TFindStep step = StepMatch(Searching.Matches(), -1, below, 0, true);
        Select(step.Index);
        SetStatus(ToQString(FindStatusText(Current, Searching.Matches().size(), false, true,
                                           Text.DroppedSinceClear() > 0)));
    } else if (Searching.Matches().empty()) {
        SetStatus(ToQString(FindStatusText(-1, 0, false, false, false)));
    }
    ShowFilter();
    Text.viewport()->update();
}

void TFindBar::Step(bool backward) {
    Finish();
    // New lines since the search ended are looked at too.
    const auto lines = [this](std::size_t line) { return Text.LineBytes(int(line)); };
    if (Searching.Active()) {
        while (!Searching.Step(lines, std::size_t(Text.LineCount()), kSliceBytes)) {
        }
    }
    // Tested after Finish, since a search started there may have met an empty field or a refused
    // expression.
    if (!Searching.Active() || Refused) {
        return;
    }
    const int caret = Text.CursorPosition();
    const int line = Text.LineOfPosition(caret);
    // The caret is passed as line and column: caret 130 in a line that starts at 120 is column 10.
    const TFindStep step = StepMatch(Searching.Matches(), Current, std::size_t(line),
                                     std::size_t(caret - Text.PositionOf(line, 0)), backward);
    Select(step.Index);
    SetStatus(ToQString(FindStatusText(step.Index, Searching.Matches().size(), step.Wrapped,
                                       backward, Text.DroppedSinceClear() > 0)));
    Text.viewport()->update();
}

// A negative index means no match: Current takes it, while the selection and the scroll position
// stay as they are. Any other index must lie within the present match list.
void TFindBar::Select(int index) {
    Current = index;
    if (index < 0) {
        return;
    }
    const TFoundMatch& match = Searching.Matches()[std::size_t(index)];
    // Offsets in a line add directly to its position, one character for each byte: with the line
    // at 120, Start 4 and Length 3 select 124 to 127.
    const int start = Text.PositionOf(int(match.Line), int(match.Start));
    // Selected in the window, so that a copy or a screen reader reading it gets the match.
    Text.SetSelection(start, start + int(match.Length));
    Text.ShowPosition(start);
}

void TFindBar::SetStatus(const QString& text) {
    Status->setText(text);
    // A name change is what assistive software announces of a label.
    Status->setAccessibleName(text);
}

QString TFindBar::StatusText() const {
    return Status->text();
}

void TFindBar::Decorate(const std::vector<TVisibleRow>& rows,
                        std::vector<TTextDecoration>& out) const {
    if (!isVisible() || !Searching.Active() || Searching.Matches().empty()) {
        return;
    }
    const TFoundMatch* current =
        Current >= 0 ? &Searching.Matches()[std::size_t(Current)] : nullptr;
    int last = -1;
    for (const TVisibleRow& row : rows) {
        if (row.Line == last) {
            continue;
        }
        last = row.Line;
        const int start = Text.PositionOf(row.Line, 0);
        for (const TFoundMatch& match : Searching.MatchesOfLine(std::size_t(row.Line))) {
            const bool isCurrent = current != nullptr && match == *current;
            out.push_back(TTextDecoration{
                start + int(match.Start), start + int(match.Start + match.Length),
                isCurrent ? palette().color(QPalette::Active, QPalette::Highlight)
                          : kMatchBackground,
                isCurrent ? palette().color(QPalette::Active, QPalette::HighlightedText)
                          : kMatchForeground,
                false});
        }
    }
}

void TFindBar::ShowFilter() {
    const bool on = Filter->isChecked() && isVisible();
    if (!on) {
        if (FilterView->isVisible()) {
            FilterView->hide();
            Text.show();
        }
        return;
    }
    // The window and both counters start over together; otherwise ExtendFilter would skip matches
    // it had counted before.
    FilterView->ClearAll();
    FilterShown = 0;
    FilterLastLine = -1;
    ExtendFilter();
    FilterView->setPalette(Text.palette());
    FilterView->setGeometry(Text.geometry());
    FilterView->show();
    FilterView->raise();
    Text.hide();
}

void TFindBar::ExtendFilter() {
    // ShowFilter calls this before FilterView is visible, so testing its visibility alone would
    // leave the first filling empty.
    if (!FilterView->isVisible() && !(Filter->isChecked() && isVisible())) {
        return;
    }
    const std::vector<TFoundMatch>& matches = Searching.Matches();
    for (; FilterShown < matches.size(); ++FilterShown) {
        const auto line = static_cast<long long>(matches[FilterShown].Line);
        if (line == FilterLastLine) {
            continue;
        }
        FilterLastLine = line;
        FilterView->AppendText(Text.LineBytes(int(line)), Text.LookAt(int(line), 0));
    }
}

// Indices fall by the number of matches removed: if 3 of 10 go, Current 5 becomes 2 and
// FilterShown 10 becomes 7. Where that would go below zero, FilterShown becomes 0 and Current
// becomes -1, no current match.
void TFindBar::LinesDropped(std::size_t count, std::size_t prepended) {
    const std::size_t before = Searching.Matches().size();
    Searching.LinesDropped(count);
    Searching.LinesPrepended(prepended);
    // The filter's window keeps its copies; what is left to copy moves with the lines.
    const std::size_t removed = before - Searching.Matches().size();
    FilterShown = FilterShown > removed ? FilterShown - removed : 0;
    FilterLastLine =
        FilterLastLine - static_cast<long long>(count) >= 0
            ? FilterLastLine - static_cast<long long>(count) + static_cast<long long>(prepended)
            : -1;
    if (Current >= 0) {
        Current -= int(before - Searching.Matches().size());
        if (Current < 0) {
            Current = -1;
        }
    }
}

// Returning true ends the handling, so Enter caught at the field does not travel on to the bar and
// step twice. A G without Ctrl returns false and is typed as usual.
bool TFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &Text && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        FilterView->setGeometry(Text.geometry());
        return false;
    }
    if (event->type() != QEvent::KeyPress || (watched != Field && watched != this)) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = (key->modifiers() & Qt::ShiftModifier) != 0;
    const bool ctrl = (key->modifiers() & Qt::ControlModifier) != 0;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Step(shift);
        return true;
    case Qt::Key_G:
        if (ctrl) {
            Step(shift);
            return true;
        }
        return false;
    case Qt::Key_Escape:
        Close();
        return true;
    default:
        return false;
    }
}

} // namespace ivok
