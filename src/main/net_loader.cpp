// SPDX-License-Identifier: GPL-2.0-or-later
#include "net_loader.h"

#include "module_loader.h"

namespace ivok {
namespace {

// One function-local static loader is built at the first call and shared by both accessors, so the
// table and the problem text always describe the same module loader.
TModuleLoader& Loader() {
    static TModuleLoader loader("ivok-net.so", kNetModuleEntry, kNetModuleVersion, "network module",
                                "TLS sessions cannot connect; plain ones work as before.");
    return loader;
}

} // namespace

const TNetModule* NetModule() {
    return static_cast<const TNetModule*>(Loader().Table());
}

QString NetModuleProblem() {
    return Loader().Problem();
}

} // namespace ivok
