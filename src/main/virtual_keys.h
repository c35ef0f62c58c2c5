// SPDX-License-Identifier: GPL-2.0-or-later
// The virtual-key codes the key handler compares, and the one mapping from Qt key events to
// them. Keys the handler never looks at map to 0.
#pragma once

#include "settings.h"

class QKeyEvent;

namespace ivok {

namespace vk {
inline constexpr int NoKey = 0;
inline constexpr int Return = 13;
inline constexpr int Tab = VK_TAB; // the completion and tell keys are stored as these codes
inline constexpr int Escape = 27;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int F1 = 112;
inline constexpr int F2 = 113;
inline constexpr int F3 = 114;
inline constexpr int F4 = 115;
inline constexpr int F5 = 116;
inline constexpr int F6 = 117;
inline constexpr int F7 = 118;
inline constexpr int F8 = 119;
inline constexpr int F9 = 120;
inline constexpr int F10 = 121;
inline constexpr int F11 = 122;
inline constexpr int F12 = 123;
inline constexpr int Square = VK_SQUARE; // types "²" (left of 1 on an AZERTY keyboard)
} // namespace vk

// The virtual-key code of a key event. The "²" key is recognised by what it types or by its Qt
// key; a key that types nothing (a dead key) counts as "²" when it is the key left of 1, so
// the completion key keeps working on layouts where that key composes. A key that types
// something else never does: on QWERTY the key left of 1 still just types its character.
int VirtualKeyCode(const QKeyEvent& event);

} // namespace ivok
