// SPDX-License-Identifier: GPL-2.0-or-later
// The "read up to here" line of a text window: set when the window's top-level window stops
// being the active one (another window, hidden, minimised) with the view at the end, drawn under
// the last line read only once newer lines came, and a jump to the first unread line.
#pragma once

#include "read_marker.h"
#include "text_decorator.h"

#include <QObject>

namespace ivok {

class TTextIn;

class TTextMarker : public QObject, public ITextDecorator {
    Q_OBJECT
public:
    // A child of `text`, living as long as it does.
    explicit TTextMarker(TTextIn& text);

    // The line the marker is drawn under, -1 when it is not drawn.
    int MarkerLine() const;
    // Puts the caret on the first unread line and shows it; false when there is no marker.
    bool JumpToMarker();
    // The window stops being the active one (also called by the event it watches).
    void WindowLeft();

    void Decorate(const std::vector<TVisibleRow>& rows,
                  std::vector<TTextDecoration>& out) const override;
    void PaintOver(QPainter& painter, const std::vector<TVisibleRow>& rows,
                   int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTextIn& Text;
    TReadMarker Marker;
};

} // namespace ivok
