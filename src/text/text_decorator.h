// SPDX-License-Identifier: GPL-2.0-or-later
// Marks drawn over the text window's visible rows by the parts that know them (links, found
// text, the read marker): each adds its ranges for the rows on screen at paint time, so nothing
// is stored per line. Ranges from several parts may overlap; the window merges them.
#pragma once

#include "text_painter.h"

#include <vector>

class QPainter;

namespace ivok {

class ITextDecorator {
public:
    virtual ~ITextDecorator() = default;
    // Adds the ranges to draw differently on `rows` (in any order, overlapping freely).
    virtual void Decorate(const std::vector<TVisibleRow>& rows,
                          std::vector<TTextDecoration>& out) const = 0;
    // Draws over the painted rows, `width` wide.
    virtual void PaintOver(QPainter& /*painter*/, const std::vector<TVisibleRow>& /*rows*/,
                           int /*width*/) const {}
};

// Sorted, non-overlapping pieces of `decorations`: where ranges overlap, the later one's colours
// win and an underline from either stays. Empty ranges go.
std::vector<TTextDecoration> MergeDecorations(const std::vector<TTextDecoration>& decorations);

} // namespace ivok
