// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_layout.h"

namespace ivok {

// Stacks the text window, input line and buttons downwards from the top, with the status bar
// pinned to the bottom edge, using only the values passed in. PlaceOnScreen separately corrects a
// stored position past the right or bottom edge.
TLayout ComputeLayout(const TLayoutInput& in) {
    TLayout out;
    const int w = in.Client.width();
    const int h = in.Client.height();

    // At height 400 with both bars, 21 + 19 + 19 = 59 leaves a text height of 338; buttons run
    // from 362 to 381, where the status bar starts.
    int bottom = in.ButtonBar ? in.InputHeight + 19 : in.InputHeight - 2;
    if (in.ShowStatus) {
        bottom += in.StatusHeight;
    }
    out.StatusVisible = in.ShowStatus;
    out.ListVisible = in.ShowList;

    const int textHeight = h - bottom - 3;
    const int textWidth = in.ShowList ? w - in.ListWidth : w;
    out.TextIn = QRect(0, 0, textWidth, textHeight);

    // A frame of 2 leaves a one-pixel gap above the input line.
    const int textClient = textHeight - 2 * in.TextInFrame;
    out.Input = QRect(0, textClient + 5, w, in.InputHeight);
    out.List = QRect(w - in.ListWidth, 0, in.ListWidth, textHeight);
    out.Status = QRect(0, h - in.StatusHeight, w, in.StatusHeight);

    if (in.ButtonsBuilt && in.ButtonBar && in.ButtonCount > 0) {
        const int n = in.ButtonCount;
        const int each = w / n;
        // The last button absorbs the remainder: 640 over 7 gives six of 91 and one of 94.
        const int rest = w % n;
        const int top = textHeight + in.InputHeight + 3;
        for (int i = 0; i < n; ++i) {
            out.Buttons.emplace_back(i * each, top, i == n - 1 ? each + rest : each, 19);
        }
    }
    return out;
}

TRect32 PlaceOnScreen(TRect32 position, const QSize& screen) {
    if (position.Left > screen.width()) {
        position.Left = screen.width() - 32;
    }
    if (position.Top > screen.height()) {
        position.Top = screen.height() - 32;
    }
    return position;
}

} // namespace ivok
