// SPDX-License-Identifier: GPL-2.0-or-later
// The network module, loaded at the first TLS session or wait to reconnect (see
// module_loader.h).
#pragma once

#include "net_module.h"

#include <QString>

namespace ivok {

// The module, loaded by the first call; null when it is missing or of another build, and then
// the one reason is written to the error output, once.
const TNetModule* NetModule();

// Why the module could not be used ("" when it was loaded or not yet asked for).
QString NetModuleProblem();

} // namespace ivok
