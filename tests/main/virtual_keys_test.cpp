// SPDX-License-Identifier: GPL-2.0-or-later
// The mapping from Qt key events to the virtual-key codes the key table compares.
#include "virtual_keys.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// A code of 0 means the key is not in the table. The function keys run on from F1 at 112, so F8 is
// 112 + 7 = 119 and F12 is 123, while F13 already gives 0.
TEST(VirtualKeyCode, MapsTheKeysOfTheKeyTable) {
    struct Case {
        Qt::Key Key;
        QString Text;
        Qt::KeyboardModifiers Modifiers;
        int Code;
    };
    // Modifiers do not change the code: End with Ctrl is still 35. Qt reports Shift+Tab as a key
    // of its own, Key_Backtab, which must give the same 9 as Tab. The key left of the 1 yields 222
    // only where it types "²"; a backquote gives 0.
    const Case cases[] = {
        {Qt::Key_Return, "\r", Qt::NoModifier, 13},
        {Qt::Key_Enter, "\r", Qt::KeypadModifier, 13},
        {Qt::Key_Tab, "\t", Qt::NoModifier, 9},
        {Qt::Key_Backtab, "", Qt::ShiftModifier, 9},
        {Qt::Key_Escape, "\x1b", Qt::NoModifier, 27},
        {Qt::Key_PageUp, "", Qt::NoModifier, 33},
        {Qt::Key_PageDown, "", Qt::NoModifier, 34},
        {Qt::Key_End, "", Qt::ControlModifier, 35},
        {Qt::Key_Home, "", Qt::ControlModifier, 36},
        {Qt::Key_Left, "", Qt::NoModifier, 37},
        {Qt::Key_Up, "", Qt::ControlModifier, 38},
        {Qt::Key_Right, "", Qt::NoModifier, 39},
        {Qt::Key_Down, "", Qt::NoModifier, 40},
        {Qt::Key_F1, "", Qt::NoModifier, 112},
        {Qt::Key_F8, "", Qt::NoModifier, 119},
        {Qt::Key_F12, "", Qt::NoModifier, 123},
        {Qt::Key_twosuperior, QString(QChar(0xB2)), Qt::NoModifier, 222},
        // What types "²" counts, whatever Qt calls the key.
        {Qt::Key_unknown, QString(QChar(0xB2)), Qt::NoModifier, 222},
        {Qt::Key_A, "a", Qt::NoModifier, 0},
        {Qt::Key_QuoteLeft, "`", Qt::NoModifier, 0},
        {Qt::Key_F13, "", Qt::NoModifier, 0},
        {Qt::Key_Control, "", Qt::ControlModifier, 0},
    };
    for (const Case& c : cases) {
        // The event is built directly and never sent, so no widget or focus plays a part.
        const QKeyEvent event(QEvent::KeyPress, c.Key, c.Modifiers, c.Text);
        EXPECT_EQ(VirtualKeyCode(event), c.Code) << c.Key;
    }
}

} // namespace
} // namespace ivok
