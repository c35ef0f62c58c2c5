// SPDX-License-Identifier: GPL-2.0-or-later
// The sound and speech module, loaded at its first use (see module_loader.h).
#pragma once

#include "media_module.h"

#include <QString>

namespace ivok {

// The module, loaded by the first call; null when it is missing or of another build, and then
// the one reason is written to the error output, once.
const TMediaModule* MediaModule();

// Why the module could not be used ("" when it was loaded or not yet asked for).
QString MediaModuleProblem();

} // namespace ivok
