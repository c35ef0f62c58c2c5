// SPDX-License-Identifier: GPL-2.0-or-later
#include "users_list.h"

#include "who_spoke.h"
#include "widget_text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ivok {

// A row's last two characters are flags and the rest is the name: the second to last, when '1',
// gives the away background, and the last, when not '1', gives italics. So "Anna10" shows "Anna"
// in italics on awayColor, and "Anna01" upright on the plain background. With awayMark set, the
// row takes awayColor whatever its digits.
TRowLook RowLook(const QString& rowText, bool awayMark, TColor background, TColor awayColor) {
    TRowLook look;
    const qsizetype n = rowText.size();
    const bool awayDigit = n >= 2 && rowText.at(n - 2) == QLatin1Char('1');
    const bool hereDigit = n >= 1 && rowText.at(n - 1) == QLatin1Char('1');
    look.Background = ToQColor(awayMark || awayDigit ? awayColor : background);
    look.Italic = !hereDigit;
    // The clamp matters for rows shorter than two characters: QString::left with a negative length
    // returns the whole string, so a stray digit would be shown as a name.
    look.Text = rowText.left(std::max<qsizetype>(0, n - 2));
    return look;
}

namespace {

double Luminance(const QColor& colour) {
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

} // namespace

// The order of the arguments doesn't matter, since the lighter colour always goes on top. The
// result runs from 1 for equal colours to 21 for black on white (1.05 / 0.05); the added 0.05 also
// keeps black from dividing by zero.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor RowTextColour(const QColor& background, const QColor& preferred) {
    constexpr double kReadable = 4.5;
    if (ContrastRatio(preferred, background) >= kReadable) {
        return preferred;
    }
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The two ratios multiply to 21, so the larger is at least about 4.58 and the fallback passes
    // kReadable on any background. A tie goes to black.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

// The accessible texts and the tooltip are worked out on each request from the row text and the
// list's SilenceOf, so they need no update when the silence changes. Every other role is left to
// the stored item data.
QVariant TUserRowItem::data(int role) const {
    if (role != Qt::AccessibleTextRole && role != Qt::AccessibleDescriptionRole &&
        role != Qt::ToolTipRole) {
        return QListWidgetItem::data(role);
    }
    const QString row = text();
    // The cast gives null while the item is in no list; the silence then counts as unknown.
    const auto* list = qobject_cast<const TListBoxMC*>(listWidget());
    const std::optional<std::int64_t> silence =
        list != nullptr ? list->SilenceOf(row) : std::nullopt;
    const QString spoke = silence ? QString::fromStdString(SilenceText(*silence)) : QString();
    if (role == Qt::ToolTipRole) {
        return silence ? QVariant(spoke) : QVariant();
    }
    const qsizetype n = row.size();
    if (role == Qt::AccessibleTextRole) {
        return row.left(std::max<qsizetype>(0, n - 2));
    }
    // "Anna10" gives "away, in another channel", followed by the silence text when it is known.
    QStringList states;
    if (n >= 2 && row.at(n - 2) == QLatin1Char('1')) {
        states << QStringLiteral("away");
    }
    if (n >= 1 && row.at(n - 1) != QLatin1Char('1')) {
        states << QStringLiteral("in another channel");
    }
    if (silence) {
        states << spoke;
    }
    return states.join(QStringLiteral(", "));
}

TListBoxMC::TListBoxMC(QWidget* parent) : QListWidget(parent) {
    setObjectName("ListBoxMC");
    setAccessibleName(QStringLiteral("Users"));
    setItemDelegate(new TUserRowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFixedWidth(kWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hide();
}

// In spoken order, rows with a known silence come first, the shortest on top; equal or unknown
// silences fall back to the text order. SilenceSource must give steady answers during one sort, or
// the order std::stable_sort relies on breaks.
bool TListBoxMC::RowBefore(const QString& a, const QString& b) const {
    if (BySpoken) {
        const std::optional<std::int64_t> silenceA = SilenceOf(a);
        const std::optional<std::int64_t> silenceB = SilenceOf(b);
        if (silenceA.has_value() != silenceB.has_value()) {
            return silenceA.has_value();
        }
        if (silenceA && *silenceA != *silenceB) {
            return *silenceA < *silenceB;
        }
    }
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The source is asked by name, without the two flag characters.
std::optional<std::int64_t> TListBoxMC::SilenceOf(const QString& rowText) const {
    if (!SilenceSource) {
        return std::nullopt;
    }
    return SilenceSource(rowText.left(std::max<qsizetype>(0, rowText.size() - 2)));
}

void TListBoxMC::SetSortBySpoken(bool bySpoken) {
    BySpoken = bySpoken;
    SetRows(Rows());
}

void TListBoxMC::AddRow(const QString& rowText) {
    if (BySpoken) {
        QStringList rows = Rows();
        rows << rowText;
        SetRows(std::move(rows));
        return;
    }
    // Binary search for the place after the last row that compares equal or lower, which relies on
    // the rows already being in text order. Adding "ANNA01" to "anna01", "Bob01" puts it at index
    // 1. Unlike SetRows, this path doesn't clear the selection.
    int lo = 0;
    int hi = count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (QString::compare(item(mid)->text(), rowText, Qt::CaseInsensitive) <= 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    insertItem(lo, new TUserRowItem(rowText));
}

void TListBoxMC::SetRows(QStringList rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const QString& a, const QString& b) { return RowBefore(a, b); });
    if (BySpoken) {
        // Times move rows as well as changes of the roster: the merge below needs both lists
        // in one order, so the rows are put back whole when the order differs.
        if (rows != Rows()) {
            setUpdatesEnabled(false);
            clear();
            for (const QString& row : rows) {
                addItem(new TUserRowItem(row));
            }
            setUpdatesEnabled(true);
        }
        clearSelection();
        return;
    }
    // Only the rows that changed are removed or added: a roster change touches one or two rows,
    // and every item added on its own costs the view an insertion.
    setUpdatesEnabled(false);
    // `at` walks the shown rows and `next` the wanted ones. From A, B, C to A, C, D: A is kept, B
    // is deleted, C is kept and D is inserted at the end.
    int at = 0;
    qsizetype next = 0;
    while (at < count() || next < rows.size()) {
        // The test for the end of `rows` comes first so that rows[next] is never read past it.
        // Rows differing only in case compare equal here but fail the exact match below, so the
        // old one is replaced.
        if (next == rows.size() || (at < count() && QString::compare(item(at)->text(), rows[next],
                                                                     Qt::CaseInsensitive) <= 0)) {
            if (next < rows.size() && item(at)->text() == rows[next]) {
                ++next; // kept
                ++at;
            } else {
                // takeItem hands ownership to the caller, hence the delete. `at` stays put because
                // the following row has moved into its place.
                delete takeItem(at);
            }
        } else {
            insertItem(at++, new TUserRowItem(rows[next++]));
        }
    }
    clearSelection();
    setUpdatesEnabled(true);
}

QStringList TListBoxMC::Rows() const {
    QStringList rows;
    for (int i = 0; i < count(); ++i) {
        rows << item(i)->text();
    }
    return rows;
}

// Without a StyleSource the row is black on white. The text colour is chosen after the background,
// as its contrast depends on which background the row got.
TRowLook TListBoxMC::LookOf(int row) const {
    const bool away = AwaySource ? AwaySource() : false;
    TColor background = 0xFFFFFF;
    TColor awayColor = 0xFFFFFF;
    TColor text = 0x000000;
    if (StyleSource) {
        background = StyleSource().Background;
        awayColor = StyleSource().AwayColor;
        text = StyleSource().look(tcDefault).Color;
    }
    TRowLook look = RowLook(item(row)->text(), away, background, awayColor);
    look.Foreground = RowTextColour(look.Background, ToQColor(text));
    const std::optional<std::int64_t> silence = SilenceOf(item(row)->text());
    // An unknown silence never fades a row, and neither does one of exactly kFadeAfterSeconds.
    look.Faded = silence && *silence > kFadeAfterSeconds;
    return look;
}

void TListBoxMC::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first so that the selection is up to date when MouseUp is emitted. The
    // event position is in viewport coordinates and is mapped to the list's own.
    QListWidget::mouseReleaseEvent(event);
    emit MouseUp(event->button(), viewport()->mapTo(this, event->position().toPoint()));
}

// The Menu key and Shift+F10 act as a left button release at the centre of the current row, so
// receivers of MouseUp need no separate keyboard path. Without a current row the key goes to the
// base class.
void TListBoxMC::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    QListWidgetItem* row = currentItem();
    if (!menuKey || row == nullptr) {
        QListWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Selected before the signal, as with a mouse click: SetRows clears the selection, so the
    // current row may not be selected.
    row->setSelected(true);
    const QPoint at = visualItemRect(row).center();
    emit MouseUp(Qt::LeftButton, viewport()->mapTo(this, at));
}

// The whole row is drawn here without the base delegate, so a selected row gets no highlight. The
// save and restore keep this row's font and pen from leaking into later painting.
void TUserRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const TRowLook look = List->LookOf(index.row());
    painter->save();
    painter->fillRect(option.rect, look.Background);
    QFont font = List->font();
    font.setItalic(look.Italic);
    painter->setFont(font);
    QColor pen = look.Foreground;
    if (look.Faded) {
        // Half way to the background: still there, plainly quieter than the others.
        pen = QColor((pen.red() + look.Background.red()) / 2,
                     (pen.green() + look.Background.green()) / 2,
                     (pen.blue() + look.Background.blue()) / 2);
    }
    painter->setPen(pen);
    const QRect text = option.rect.adjusted(12, 2, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, look.Text);
    painter->restore();
}

// Each row gets the same size, which the list's uniform item sizes setting depends on.
QSize TUserRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {List->viewport()->width(), TListBoxMC::kRowHeight};
}

} // namespace ivok
