// SPDX-License-Identifier: GPL-2.0-or-later
// Painting the text window's rows: each row is drawn a piece at a time, a piece being the
// characters up to the next change of look, of decoration or a tab. The selection and any
// other marks (found text, links) are decorations over a range of positions.
#pragma once

#include "text_layout.h"
#include "text_looks.h"
#include "text_store.h"

#include <QColor>
#include <vector>

class QPainter;

namespace ivok {

// A range of positions drawn differently: a background behind it, its text in another colour,
// underlined. An invalid colour leaves that part as it is.
struct TTextDecoration {
    int Start = 0;
    int End = 0;
    QColor Background;
    QColor Foreground;
    bool Underline = false;
};

// One row on screen.
struct TVisibleRow {
    int Line = 0;
    int Row = 0;
    int Top = 0;    // viewport y of the row's top
    int Height = 0; // its height
    int Ascent = 0; // the baseline below its top
};

class TTextPainter {
public:
    TTextPainter(const TTextStore& store, const TLookTable& looks, const TTextLayout& layout);

    // Paints `row` at `left`. `decorations` are sorted by start and do not overlap; a later
    // one is not looked for before an earlier one ends.
    void PaintRow(QPainter& painter, const TVisibleRow& row, qreal left,
                  const std::vector<TTextDecoration>& decorations) const;

private:
    const TTextStore& Store;
    const TLookTable& Looks;
    const TTextLayout& Layout;
};

} // namespace ivok
