// SPDX-License-Identifier: GPL-2.0-or-later
#include "server_options.h"

#include "tls_listener.h"

#include <QCommandLineParser>

namespace qelsim {

namespace {

// Turns the command line into a ServerConfig, checking one option after another and stopping at
// the first bad one with a message in text. Numbers pass through a shared helper that accepts
// whole numbers within inclusive bounds: a port of 70000 parses but is out of range. The helper
// writes its output even when it fails, so the result may be used only after it returns true. TLS
// files and accounts are loaded during the same pass, which means a config can be partly filled
// when an error is returned.
bool toNumber(const QString& text, qint64 low, qint64 high, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= low && value <= high;
}

} // namespace

// Settings without an option, such as maxClients and loginTimeoutMs, keep the values the caller
// passed in. Use config only when the result is Run.
OptionsResult parseServerOptions(const QStringList& arguments, ServerConfig& config,
                                 QString& text) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "qel-sim: a chat server of the Qel family, for trying and testing IVOK.");
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    // Defaults are given to the parser as text, so an absent option yields a value that goes
    // through the same checks as a typed one.
    const QCommandLineOption host("host", "Address to listen on (default 127.0.0.1).", "ADDR",
                                  "127.0.0.1");
    const QCommandLineOption port("port", "TCP port (default 4000; 0 picks a free one).", "N",
                                  "4000");
    const QCommandLineOption guest("guest", "Let any new login in, with any password.");
    const QCommandLineOption accounts(
        "accounts", "Accounts file: one \"LOGIN PASSWORD\" per line, '#' starts a comment.",
        "FILE");
    const QCommandLineOption account(
        "account",
        "One account (repeatable). The password is visible to local users in the process list; "
        "prefer --accounts.",
        "LOGIN:PASSWORD");
    const QCommandLineOption bots("bots", "Number of scripted users (0 to 12, default 0).", "N",
                                  "0");
    const QCommandLineOption seed("seed", "Seed of the scripted users' choices (default 1).", "N",
                                  "1");
    const QCommandLineOption deterministic(
        "deterministic", "No timers and a clock that starts at 12:00:00: bots act once after "
                         "each line of talk (not after commands), so every run repeats byte "
                         "for byte.");
    const QCommandLineOption topic("topic", "Topic of the Hall.", "TEXT");
    const QCommandLineOption quiet("quiet", "Do not log connections and logins.");
    const QCommandLineOption nameTimeout(
        "name-timeout",
        "Seconds a new connection has to give its login name (default 10; 0: no limit).", "S",
        "10");
    const QCommandLineOption pendingPerAddress(
        "pending-per-address",
        "Connections one address may hold before they log in (default 8; 0: no limit).", "N", "8");
    const QCommandLineOption tlsCert(
        "tls-cert", "Speak TLS with this PEM certificate (give --tls-key with it).", "FILE");
    const QCommandLineOption tlsKey("tls-key", "The PEM private key of --tls-cert.", "FILE");
    parser.addOptions({help, host, port, guest, accounts, account, bots, seed, deterministic, topic,
                       quiet, nameTimeout, pendingPerAddress, tlsCert, tlsKey});

    // parse() reports errors through its return value, whereas process() would print them and exit
    // the program.
    if (!parser.parse(arguments)) {
        text = parser.errorText();
        return OptionsResult::Error;
    }
    // Help is answered before any value is checked, so it works next to a bad port; an unknown
    // option has already failed above.
    if (parser.isSet(help)) {
        text = parser.helpText();
        return OptionsResult::Help;
    }
    if (!parser.positionalArguments().isEmpty()) {
        text = "unexpected argument: " + parser.positionalArguments().first();
        return OptionsResult::Error;
    }
    // Only literal addresses are accepted: setAddress does not resolve names, so "localhost" is an
    // error.
    if (!config.host.setAddress(parser.value(host))) {
        text = "--host: not an IP address: " + parser.value(host);
        return OptionsResult::Error;
    }
    qint64 n = 0;
    if (!toNumber(parser.value(port), 0, 65535, n)) {
        text = "--port: expected 0 to 65535";
        return OptionsResult::Error;
    }
    config.port = static_cast<quint16>(n);
    if (!toNumber(parser.value(bots), 0, BotCast::kMaxBots, n)) {
        text = QString("--bots: expected 0 to %1").arg(BotCast::kMaxBots);
        return OptionsResult::Error;
    }
    config.bots = static_cast<int>(n);
    // The upper bound is the largest 32-bit unsigned value, so the cast below loses nothing.
    if (!toNumber(parser.value(seed), 0, 0xFFFFFFFFLL, n)) {
        text = "--seed: expected 0 to 4294967295";
        return OptionsResult::Error;
    }
    config.seed = static_cast<std::uint32_t>(n);
    if (!toNumber(parser.value(nameTimeout), 0, 3600, n)) {
        text = "--name-timeout: expected 0 to 3600 seconds";
        return OptionsResult::Error;
    }
    // At most 3600 * 1000 = 3600000, which fits an int. Zero stays zero and turns the timer off;
    // with TLS the same value also limits the handshake.
    config.nameTimeoutMs = static_cast<int>(n * 1000);
    if (!toNumber(parser.value(pendingPerAddress), 0, 100000, n)) {
        text = "--pending-per-address: expected 0 to 100000";
        return OptionsResult::Error;
    }
    config.maxPendingPerAddress = static_cast<int>(n);
    // Unequal flags mean that exactly one of the pair was given.
    if (parser.isSet(tlsCert) != parser.isSet(tlsKey)) {
        text = "--tls-cert and --tls-key go together";
        return OptionsResult::Error;
    }
    // loadTlsFiles writes its own message into text. Without the options both objects keep their
    // null defaults, and tls() then selects the plain listener.
    if (parser.isSet(tlsCert) && !loadTlsFiles(parser.value(tlsCert), parser.value(tlsKey),
                                               config.tlsCertificate, config.tlsKey, text)) {
        return OptionsResult::Error;
    }
    config.guest = parser.isSet(guest);
    config.deterministic = parser.isSet(deterministic);
    // Logging is on here unless --quiet is given, although the struct itself defaults to off.
    config.verbose = !parser.isSet(quiet);
    // Testing isSet keeps the default topic when the option is absent, while an explicit empty
    // topic is still honoured.
    if (parser.isSet(topic)) {
        config.hallTopic = parser.value(topic).toLocal8Bit().toStdString();
    }
    // values() returns each occurrence, so the option may be repeated. Files are loaded before the
    // single accounts below.
    for (const QString& file : parser.values(accounts)) {
        std::string error;
        if (!config.accounts.loadFile(file.toLocal8Bit().toStdString(), error)) {
            // The error arrives as bytes in the local encoding, like the file name passed in, and
            // is decoded the same way.
            text = QString::fromLocal8Bit(error.c_str());
            return OptionsResult::Error;
        }
    }
    for (const QString& pair : parser.values(account)) {
        if (!config.accounts.addPair(pair.toLocal8Bit().toStdString())) {
            text = "--account: expected LOGIN:PASSWORD with a login of 1 to 8 letters and digits";
            return OptionsResult::Error;
        }
    }
    return OptionsResult::Run;
}

} // namespace qelsim
