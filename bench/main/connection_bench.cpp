// SPDX-License-Identifier: GPL-2.0-or-later
// A timed harness (not a test): the window against the demo server in this process on
// 127.0.0.1. It times a login over plain TCP and over TLS (a certificate made now, its
// authority added to this process's trusted ones), from the session start to the boot command
// sent, and a reconnect: from the attempt's start (the wait over) to logged in again. Medians
// of N runs are printed; nothing is asserted. It waits in a running event loop, as the program
// does (QTest's waits sleep 10 ms at a time, which would count as the client's).
//
//   QT_QPA_PLATFORM=offscreen connection_bench [runs]
#include "event_wait.h"
#include "ivok.h"
#include "module_loader.h"
#include "qel_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using namespace ivok;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void WriteSettings(const QString& folder, quint16 port, bool tls) {
    std::ofstream(QString(folder + "/SETTINGS.OCF").toStdString(), std::ios::binary)
        << "[Main]\r\nDefaultConfiguration=C_B\r\nAllConfigurations=C_B\r\nAllStyles=S_B\r\n"
           "Autorun=yes\r\n[C_B]\r\nServer=127.0.0.1\r\nPort="
        << port << "\r\nLogin=ann\r\nPassword=secret\r\nStyle=S_B\r\nBootCmd=say hi\r\n"
        << "Reconnect=yes\r\n"
        << (tls ? "TLS=yes\r\n" : "") << "[S_B]\r\nFont=Terminal\r\n";
}

bool WaitBoot(TFormIVOK& form, qelsim::QelServer& server, int lines) {
    return bench::RunUntil([&] { return server.linesReceived() >= lines; }, 20000) &&
           form.Core()->LoggedIn();
}

// Login times in ms, and (plain only) reconnect times.
void Run(bool tls, int runs, const QSslCertificate& cert, const QSslKey& key,
         std::vector<double>& logins, std::vector<double>& reconnects) {
    for (int i = 0; i < runs; ++i) {
        qelsim::ServerConfig config;
        config.port = 0;
        config.deterministic = true;
        config.accounts.addPair("ann:secret");
        if (tls) {
            config.tlsCertificate = cert;
            config.tlsKey = key;
        }
        qelsim::QelServer server(std::move(config));
        if (!server.listen()) {
            std::fprintf(stderr, "cannot listen\n");
            return;
        }
        QTemporaryDir folder;
        WriteSettings(folder.path(), server.port(), tls);
        TFormIVOK form(folder.path().toStdString());
        TMillis now = 0;
        form.Core()->SteadyClock = [&now] { return now; };
        QElapsedTimer timer;
        timer.start();
        form.StartSession("C_B");
        if (!WaitBoot(form, server, 5)) {
            std::fprintf(stderr, "no login\n");
            return;
        }
        logins.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        now += 20000;
        form.findChild<TClientSocket*>("ClientSocket")->Link().Disconnect();
        if (!bench::RunUntil([&] { return form.Core()->ReconnectState().Waiting(); }, 20000)) {
            std::fprintf(stderr, "no wait\n");
            return;
        }
        now += 5000;
        timer.restart();
        form.Core()->ReconnectDue();
        if (!WaitBoot(form, server, 10)) {
            std::fprintf(stderr, "no reconnect\n");
            return;
        }
        reconnects.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ivok::UseModuleFolder(QStringLiteral(IVOK_MODULE_DIR));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir certs;
    QProcess make;
    make.start("bash", {QStringLiteral(IVOK_CERT_SCRIPT), certs.path()});
    if (!make.waitForFinished(60000) || make.exitCode() != 0) {
        std::fprintf(stderr, "no certificates\n");
        return 1;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(certs.filePath("ca.pem"));
    QSslConfiguration::setDefaultConfiguration(tls);
    const QSslCertificate cert = QSslCertificate::fromPath(certs.filePath("good.pem")).value(0);
    QFile keyFile(certs.filePath("good.key"));
    keyFile.open(QIODevice::ReadOnly);
    const QSslKey key(keyFile.readAll(), QSsl::Ec);

    std::vector<double> plain, plainAgain, secure, secureAgain;
    Run(false, runs, cert, key, plain, plainAgain);
    Run(true, runs, cert, key, secure, secureAgain);
    std::printf("runs: %d\n", runs);
    std::printf("login, plain TCP:   median %.1f ms\n", Median(plain));
    std::printf("login, TLS:         median %.1f ms (added by TLS: %.1f ms)\n", Median(secure),
                Median(secure) - Median(plain));
    std::printf("reconnect, plain:   median %.1f ms (attempt start to logged in)\n",
                Median(plainAgain));
    std::printf("reconnect, TLS:     median %.1f ms\n", Median(secureAgain));
    return 0;
}
