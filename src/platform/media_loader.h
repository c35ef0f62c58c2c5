// SPDX-License-Identifier: GPL-2.0-or-later
// Finds and loads the sound and speech module at its first use, once for the whole run. The
// module is looked for beside the program (a build folder, a copy kept with its settings), then
// in the library folder of an installed program; never anywhere the environment or the current
// folder could point at.
#pragma once

#include "media_module.h"

#include <QString>

namespace ivok {

// The module, loaded by the first call; null when it is missing or of another build, and then
// the one reason is written to the error output, once.
const TMediaModule* MediaModule();

// Why the module could not be used ("" when it was loaded or not yet asked for).
QString MediaModuleProblem();

// The folder to take the module from instead of the program's own (tests, which do not run
// from the program's folder). Forgets a module loaded before, so the next call loads again.
void UseMediaModuleFolder(const QString& folder);

} // namespace ivok
