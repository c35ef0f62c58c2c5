// SPDX-License-Identifier: GPL-2.0-or-later
// The network module: TLS links and the system's word on the network, behind net_module.h. The
// program loads it at the first TLS session or the first wait to reconnect.
#include "net_module.h"
#include "secure_link.h"

#include <QNetworkInformation>

namespace ivok {
namespace {

ILink* MakeSecureLink(TLinkEvents events, std::size_t readBufferBytes) {
    return new TSecureLink(std::move(events), readBufferBytes);
}

bool WatchNetwork(QObject* context, std::function<void()> online) {
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return false;
    }
    QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged,
                     context,
                     [online = std::move(online)](QNetworkInformation::Reachability reachability) {
                         if (reachability == QNetworkInformation::Reachability::Online) {
                             online();
                         }
                     });
    return true;
}

constexpr TNetModule kModule{kNetModuleVersion, MakeSecureLink, WatchNetwork};

} // namespace
} // namespace ivok

extern "C" __attribute__((visibility("default"))) const ivok::TNetModule* ivok_net_module() {
    return &ivok::kModule;
}
