// SPDX-License-Identifier: GPL-2.0-or-later
// Marks from several parts of the window over the same text become pieces the painter takes:
// sorted, apart, the later mark's colours on top and an underline kept from either.
#include "text_decorator.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

// Passes lists of coloured or underlined ranges to MergeDecorations and compares the result piece
// by piece. The cases sit in one table, each with the input as given and the pieces expected after
// sorting, cutting and joining. The check walks both lists with one index, so it settles their
// lengths first.
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);

// The table's initialisers follow this field order. A colour written as {} is a default QColor,
// which is invalid and stands for no colour set.
struct Piece {
    int Start;
    int End;
    QColor Background;
    QColor Foreground;
    bool Underline;
};

TEST(MergeDecorations, OverlapsBecomeSeparatePieces) {
    struct Case {
        const char* Name;
        std::vector<TTextDecoration> In;
        std::vector<Piece> Out;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"an empty range goes", {{5, 5, kYellow, {}, false}}, {}},
        {"unsorted, apart: sorted",
         {{10, 12, kYellow, {}, false}, {0, 3, {}, {}, true}},
         {{0, 3, {}, {}, true}, {10, 12, kYellow, {}, false}}},
        {"a found word inside a link keeps the underline",
         {{0, 20, {}, {}, true}, {5, 9, kYellow, {}, false}},
         {{0, 5, {}, {}, true}, {5, 9, kYellow, {}, true}, {9, 20, {}, {}, true}}},
        {"the selection over a found word: the later colours win",
         {{5, 9, kYellow, {}, false}, {7, 12, kBlue, kWhite, false}},
         {{5, 7, kYellow, {}, false}, {7, 12, kBlue, kWhite, false}}},
        {"touching equal pieces join",
         {{0, 4, kYellow, {}, false}, {4, 8, kYellow, {}, false}},
         {{0, 8, kYellow, {}, false}}},
    };
    for (const Case& c : cases) {
        const std::vector<TTextDecoration> out = MergeDecorations(c.In);
        // Fatal, because the loop below uses i for both lists: a shorter expected list would be
        // read past its end.
        ASSERT_EQ(out.size(), c.Out.size()) << c.Name;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].Start, c.Out[i].Start) << c.Name << " " << i;
            EXPECT_EQ(out[i].End, c.Out[i].End) << c.Name << " " << i;
            EXPECT_EQ(out[i].Background, c.Out[i].Background) << c.Name << " " << i;
            EXPECT_EQ(out[i].Foreground, c.Out[i].Foreground) << c.Name << " " << i;
            EXPECT_EQ(out[i].Underline, c.Out[i].Underline) << c.Name << " " << i;
        }
    }
}

} // namespace
} // namespace ivok
