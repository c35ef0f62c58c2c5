// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own icon (a speech bubble), drawn from its SVG at the sizes desktops ask for.
#pragma once

#include <QIcon>

namespace ivok {

QIcon ProgramIcon();

} // namespace ivok
