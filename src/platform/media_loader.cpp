// SPDX-License-Identifier: GPL-2.0-or-later
#include "media_loader.h"

#include "module_loader.h"

#include <cstdio>

namespace ivok {
namespace {

void ReportProblem(const QString& /*problem*/) {
    std::fprintf(stderr, "ivok: %s\n", MediaModuleProblem().toLocal8Bit().constData());
}

TModuleLoader& Loader() {
    static TModuleLoader loader("ivok-media.so", kMediaModuleEntry, kMediaModuleVersion,
                                ReportProblem);
    return loader;
}

} // namespace

const TMediaModule* MediaModule() {
    return static_cast<const TMediaModule*>(Loader().Table());
}

QString MediaModuleProblem() {
    if (Loader().Problem().isEmpty()) {
        return {};
    }
    return QStringLiteral("the sound and speech module cannot be loaded: %1. Sounds ring the "
                          "system bell instead; speech uses spd-say where it is installed.")
        .arg(Loader().Problem());
}

} // namespace ivok
