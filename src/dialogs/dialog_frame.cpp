// SPDX-License-Identifier: GPL-2.0-or-later
#include "dialog_frame.h"

#include <QGuiApplication>
#include <QScreen>

namespace ivok {

// Sets the window flags and the position of small dialogs; neither function keeps state. Call
// SetDialogFrame before showing the dialog, because setWindowFlags hides a visible window.
void SetDialogFrame(QWidget* dialog, bool systemMenu) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (systemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    dialog->setWindowFlags(flags);
}

void CentreOnScreen(QWidget* widget) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    // Uses the current size, so size the widget first: 400 wide on a 1920 wide screen starting at
    // 0 gives x = 760.
    widget->move(area.left() + (area.width() - widget->width()) / 2,
                 area.top() + (area.height() - widget->height()) / 2);
}

} // namespace ivok
