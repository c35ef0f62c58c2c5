// SPDX-License-Identifier: GPL-2.0-or-later
// qel-sim: a chat server of the Qel family for trying and testing the client.

#include "qel_server.h"
#include "server_options.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("qel-sim");

    qelsim::ServerConfig config;
    QString text;
    switch (qelsim::parseServerOptions(QCoreApplication::arguments(), config, text)) {
    case qelsim::OptionsResult::Help:
        std::fputs(qPrintable(text), stdout);
        return 0;
    case qelsim::OptionsResult::Error:
        std::fprintf(stderr, "qel-sim: %s\n", qPrintable(text));
        return 2;
    case qelsim::OptionsResult::Run:
        break;
    }
    if (!config.guest && config.accounts.empty()) {
        std::fprintf(stderr, "qel-sim: warning: no accounts and no --guest: nobody can log in\n");
    }

    qelsim::QelServer server(std::move(config));
    if (!server.listen()) {
        std::fprintf(stderr, "qel-sim: cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    // Scripts and tests read the port from this line.
    std::printf("qel-sim listening on port %u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
