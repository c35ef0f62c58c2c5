// SPDX-License-Identifier: GPL-2.0-or-later
#include "virtual_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace ivok {

namespace {

// The key left of 1: scan code 0x29 on Windows; evdev code 41 + 8 under X11 and Wayland.
bool IsKeyLeftOfOne(const QKeyEvent& event) {
    const quint32 scan = event.nativeScanCode();
#if defined(Q_OS_WIN)
    return scan == 0x29;
#elif defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const QString platform = QGuiApplication::platformName();
    // 49 is evdev's 41 plus the offset of 8. The platform name is tested as well, because under
    // another platform plugin the same number need not mean this key.
    return scan == 49 && (platform == QLatin1String("xcb") || platform.startsWith("wayland"));
#else
    Q_UNUSED(scan);
    return false;
#endif
}

} // namespace

// Modifiers are not looked at here: Shift+Tab arrives as Key_Backtab and yields the same code as
// Tab, so a caller that tells them apart must read the event's modifiers.
int VirtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vk::Tab;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_PageUp:
        return vk::PageUp;
    case Qt::Key_PageDown:
        return vk::PageDown;
    case Qt::Key_End:
        return vk::End;
    case Qt::Key_Home:
        return vk::Home;
    case Qt::Key_Left:
        return vk::Left;
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Right:
        return vk::Right;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_twosuperior:
        return vk::Square;
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // Both ranges run without gaps, so the offset carries over: F5 is four past F1 and gives
        // 112 + 4 = 116.
        return vk::F1 + (key - Qt::Key_F1);
    }
    const QString text = event.text();
    // The scan code counts only when the text is empty; a lone Shift types nothing either, but
    // fails the position test and ends as NoKey.
    if (text == QString(QChar(0x00B2)) || (text.isEmpty() && IsKeyLeftOfOne(event))) {
        return vk::Square;
    }
    return vk::NoKey;
}

} // namespace ivok
