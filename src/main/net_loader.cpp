// SPDX-License-Identifier: GPL-2.0-or-later
#include "net_loader.h"

#include "module_loader.h"

#include <cstdio>

namespace ivok {
namespace {

void ReportProblem(const QString& /*problem*/) {
    std::fprintf(stderr, "ivok: %s\n", NetModuleProblem().toLocal8Bit().constData());
}

TModuleLoader& Loader() {
    static TModuleLoader loader("ivok-net.so", kNetModuleEntry, kNetModuleVersion, ReportProblem);
    return loader;
}

} // namespace

const TNetModule* NetModule() {
    return static_cast<const TNetModule*>(Loader().Table());
}

QString NetModuleProblem() {
    if (Loader().Problem().isEmpty()) {
        return {};
    }
    return QStringLiteral("the network module cannot be loaded: %1. TLS sessions cannot "
                          "connect; plain ones work as before.")
        .arg(Loader().Problem());
}

} // namespace ivok
