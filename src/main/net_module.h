// SPDX-License-Identifier: GPL-2.0-or-later
// The face of the network module, ivok-net.so: TLS links and the system's word on the network,
// both from Qt Network, which maps the Kerberos, proxy and resolver libraries besides. A plain
// session never needs them; the module is loaded at the first TLS session or the first wait to
// reconnect. The program and the module share only this header and link.h.
#pragma once

#include "link.h"

#include <QObject>
#include <functional>

namespace ivok {

struct TNetModule {
    int Version; // kNetModuleVersion of the module's build; first, as in every module's table
    // A TLS link taking at most `readBufferBytes` ahead of the reader.
    ILink* (*MakeSecureLink)(TLinkEvents events, std::size_t readBufferBytes);
    // Calls `online` whenever the system says the network came back, until `context` is
    // destroyed; false where the system tells nothing of it.
    bool (*WatchNetwork)(QObject* context, std::function<void()> online);
};

// Changes whenever TNetModule, link.h or the types they use change: a module of another build is
// refused rather than called wrongly.
inline constexpr int kNetModuleVersion = 1;

inline constexpr char kNetModuleEntry[] = "ivok_net_module";
using TNetModuleEntry = const TNetModule* (*)();

} // namespace ivok
