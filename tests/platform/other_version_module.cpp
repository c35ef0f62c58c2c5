// SPDX-License-Identifier: GPL-2.0-or-later
// A sound and speech module of another build: the program must refuse it, not call it.
#include "media_module.h"

namespace {

const ivok::TMediaModule kModule{ivok::kMediaModuleVersion + 1, nullptr, nullptr, nullptr};

} // namespace

extern "C" __attribute__((visibility("default"))) const ivok::TMediaModule* ivok_media_module() {
    return &kModule;
}
