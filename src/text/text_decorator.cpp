// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_decorator.h"

#include <algorithm>

namespace ivok {

// Cuts overlapping marks into pieces at every start and end, gives each piece the combined look of
// the marks over it, and joins equal neighbours again. Ranges 0 to 10 and 5 to 15 give edges 0, 5,
// 10 and 15, so three pieces.
std::vector<TTextDecoration> MergeDecorations(const std::vector<TTextDecoration>& decorations) {
    std::vector<int> edges;
    edges.reserve(decorations.size() * 2);
    for (const TTextDecoration& d : decorations) {
        if (d.Start < d.End) {
            edges.push_back(d.Start);
            edges.push_back(d.End);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<TTextDecoration> pieces;
    // A screen holds a few dozen marks at most: every piece looks at every mark.
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        TTextDecoration piece{edges[i], edges[i + 1], {}, {}, false};
        bool covered = false;
        for (const TTextDecoration& d : decorations) {
            // No mark begins or ends inside a piece, so it covers the piece wholly or not at all.
            if (d.Start > piece.Start || d.End < piece.End || d.Start >= d.End) {
                continue;
            }
            covered = true;
            // An invalid colour means no change, leaving what an earlier mark set.
            if (d.Background.isValid()) {
                piece.Background = d.Background;
            }
            if (d.Foreground.isValid()) {
                piece.Foreground = d.Foreground;
            }
            piece.Underline = piece.Underline || d.Underline;
        }
        // The gap between two separate marks is no piece.
        if (!covered) {
            continue;
        }
        if (!pieces.empty() && pieces.back().End == piece.Start &&
            pieces.back().Background == piece.Background &&
            pieces.back().Foreground == piece.Foreground &&
            pieces.back().Underline == piece.Underline) {
            pieces.back().End = piece.End;
        } else {
            pieces.push_back(piece);
        }
    }
    return pieces;
}

} // namespace ivok
