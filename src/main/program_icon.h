// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own icon (a speech bubble) at the sizes desktops ask for, drawn from its SVG
// when the program was built.
#pragma once

#include <QIcon>

namespace ivok {

QIcon ProgramIcon();

} // namespace ivok
