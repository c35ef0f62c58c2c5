// SPDX-License-Identifier: GPL-2.0-or-later
#include "media_loader.h"

#include "module_loader.h"

namespace ivok {
namespace {

// Keeps one loader, built on first use, for both functions below, so the problem reported is that
// of the same load attempt.
TModuleLoader& Loader() {
    static TModuleLoader loader(
        "ivok-media.so", kMediaModuleEntry, kMediaModuleVersion, "sound and speech module",
        "Sounds ring the system bell instead; speech uses spd-say where it is installed.");
    return loader;
}

} // namespace

const TMediaModule* MediaModule() {
    // The cast relies on the entry name and version given to the loader.
    return static_cast<const TMediaModule*>(Loader().Table());
}

QString MediaModuleProblem() {
    return Loader().Problem();
}

} // namespace ivok
