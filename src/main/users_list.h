// SPDX-License-Identifier: GPL-2.0-or-later
// ListBoxMC: the users window. Each row is a login followed by two digits, the away digit and
// the here digit; rows stay sorted by their whole text without regard to case, and are drawn by
// the owner: the away colour for away users (every row while the client is away), italics for
// users outside the client's channel, text 12 pixels in and 2 pixels down in the style's
// Default colour, or black or white where that colour cannot be read on the row.
#pragma once

#include "roster.h"
#include "settings.h"

#include <QColor>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ivok {

// How one row is drawn.
struct TRowLook {
    QColor Background;
    QColor Foreground = Qt::black;
    bool Italic = false;
    bool Faded = false; // silent for more than ten minutes
    QString Text;       // the login: the row text without its two digits
};
TRowLook RowLook(const QString& rowText, bool awayMark, TColor background, TColor awayColor);

// The colour a login is written in on `background`: the style's Default colour while it is
// readable there (a contrast ratio of at least 4.5 to 1), else black or white, whichever
// stands out more.
QColor RowTextColour(const QColor& background, const QColor& preferred);
// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// One row of the list. Assistive software reads the login alone as its name, and "away" and
// "in another channel" (when they apply) and how long ago the user last spoke ("3 min") as its
// description, rather than the digits; the time is the row's tooltip too.
class TUserRowItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    QVariant data(int role) const override;
};

class TListBoxMC : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 82;
    static constexpr int kRowHeight = 14;

    explicit TListBoxMC(QWidget* parent = nullptr);

    // Where drawing reads the away mark and the current style.
    std::function<bool()> AwaySource;
    std::function<const TStyleParam&()> StyleSource;
    // Seconds since the login last spoke; nothing when not since the start. Users silent for
    // longer than kFadeAfterSeconds are drawn faded.
    std::function<std::optional<std::int64_t>(const QString& login)> SilenceSource;
    // The latest speaker first (those never heard after, by name) instead of by name alone.
    void SetSortBySpoken(bool bySpoken);
    bool SortBySpoken() const { return BySpoken; }
    std::optional<std::int64_t> SilenceOf(const QString& rowText) const;

    // Adds a row at its sorted place.
    void AddRow(const QString& rowText);
    // Replaces every row; the rows are sorted here.
    void SetRows(QStringList rows);
    QStringList Rows() const;
    TRowLook LookOf(int row) const;

signals:
    // A mouse button released over the list, at this point of the list.
    void MouseUp(Qt::MouseButton button, QPoint pos);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool RowBefore(const QString& a, const QString& b) const;
    bool BySpoken = false;
    // The menu key (or Shift+F10) on a row does what a left click on it does: the user menu.
    void keyPressEvent(QKeyEvent* event) override;
};

class TUserRowDelegate : public QStyledItemDelegate {
public:
    explicit TUserRowDelegate(TListBoxMC* list) : QStyledItemDelegate(list), List(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TListBoxMC* List;
};

} // namespace ivok
