// SPDX-License-Identifier: GPL-2.0-or-later
// Accounts from a file or the command line, and the command-line options.

#include "accounts.h"
#include "server_options.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace qelsim {
namespace {

// Checks how accounts and server settings are taken from a file and from command-line arguments.
// The account tests load text or a login:password pair into an AccountStore and then question it
// with check. The option tests pass an argument list through parse, which fills a ServerConfig and
// a text for the user, and compare both with the returned result. Every accounts file written here
// has the same name, so a second one in the same directory replaces the first.
std::string writeFile(const QTemporaryDir& dir, const char* text) {
    const std::string path = dir.filePath("accounts").toStdString();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned. Binary mode keeps the \r\n endings exactly as the test
    // wrote them.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(QelSimAccounts, FileGivesLoginsAndPasswords) {
    QTemporaryDir dir;
    // The text mixes a comment, both kinds of line ending, an empty line and stray spaces. "  Ann
    // two words  " gives the login Ann and the password "two words": outer spaces go, the inner
    // one stays. The # in pw#1 belongs to the password, since it does not begin the line.
    const std::string path =
        writeFile(dir, "# demo accounts\r\n\ndemo demo\r\n  Ann   two words  \nbob\tpw#1\n");
    AccountStore store;
    std::string error;
    ASSERT_TRUE(store.loadFile(path, error)) << error;
    EXPECT_TRUE(store.check("demo", "demo"));
    EXPECT_TRUE(store.check("ann", "two words")); // the rest of the line, logins in any case
    // The store keeps the login as the file spells it, so asking in capitals still gives Ann.
    EXPECT_EQ(store.spelling("ANN"), "Ann");
    EXPECT_TRUE(store.check("bob", "pw#1"));
    EXPECT_FALSE(store.check("demo", "Demo")); // passwords keep their case
    EXPECT_FALSE(store.check("carol", "x"));
}

TEST(QelSimAccounts, BadLineRefusesTheWholeFile) {
    QTemporaryDir dir;
    // The first text has a good line before the bad one, which shows that accounts already read
    // are not kept when a later line fails. The other two fail on the login itself: one of twelve
    // letters and one with a hyphen.
    for (const char* text : {"demo demo\nnopassword\n", "toolonglogin pw\n", "bad-name pw\n"}) {
        AccountStore store;
        std::string error;
        EXPECT_FALSE(store.loadFile(writeFile(dir, text), error)) << text;
        EXPECT_NE(error.find(":"), std::string::npos) << error;
        EXPECT_TRUE(store.empty()) << text;
    }
}

TEST(QelSimAccounts, MissingFileIsAnError) {
    AccountStore store;
    std::string error;
    EXPECT_FALSE(store.loadFile("/nonexistent/qel-sim/accounts", error));
    EXPECT_FALSE(error.empty());
}

TEST(QelSimAccounts, PairFromTheCommandLine) {
    AccountStore store;
    // The pair is split at its first colon, so the password may contain more of them: demo:se:cret
    // gives demo and se:cret.
    EXPECT_TRUE(store.addPair("demo:se:cret"));
    EXPECT_TRUE(store.check("demo", "se:cret"));
    EXPECT_FALSE(store.addPair("nocolon"));
    // Both halves are required; an empty password or an empty login is refused.
    EXPECT_FALSE(store.addPair("demo:"));
    EXPECT_FALSE(store.addPair(":pw"));
}

OptionsResult parse(QStringList args, ServerConfig& config, QString& text) {
    // The list begins with the program name, as argv does, so the first real option is not taken
    // for it. args is a copy, and the caller's list stays unchanged.
    args.prepend("qel-sim");
    return parseServerOptions(args, config, text);
}

TEST(QelSimOptions, DefaultsListenOnLoopbackPort4000) {
    ServerConfig config;
    QString text;
    ASSERT_EQ(parse({}, config, text), OptionsResult::Run) << text.toStdString();
    EXPECT_EQ(config.host, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(config.port, 4000);
    EXPECT_FALSE(config.guest);
    EXPECT_EQ(config.bots, 0);
    EXPECT_FALSE(config.deterministic);
    EXPECT_TRUE(config.verbose);
    EXPECT_EQ(config.nameTimeoutMs, 10000);
    EXPECT_EQ(config.maxPendingPerAddress, 8);
}

TEST(QelSimOptions, EveryOptionIsRead) {
    QTemporaryDir dir;
    const std::string path = writeFile(dir, "ann pw\n");
    ServerConfig config;
    QString text;
    ASSERT_EQ(parse({"--host",
                     "127.0.0.2",
                     "--port",
                     "0",
                     "--guest",
                     "--accounts",
                     QString::fromStdString(path),
                     "--account",
                     "demo:demo",
                     "--bots",
                     "5",
                     "--seed",
                     "42",
                     "--deterministic",
                     "--topic",
                     "Hi all",
                     "--quiet",
                     "--name-timeout",
                     "3",
                     "--pending-per-address",
                     "2"},
                    config, text),
              OptionsResult::Run)
        << text.toStdString();
    EXPECT_EQ(config.host, QHostAddress("127.0.0.2"));
    EXPECT_EQ(config.port, 0);
    EXPECT_TRUE(config.guest);
    // Accounts from the file and from --account end up in the same store; neither source replaces
    // the other.
    EXPECT_TRUE(config.accounts.check("ann", "pw"));
    EXPECT_TRUE(config.accounts.check("demo", "demo"));
    EXPECT_EQ(config.bots, 5);
    EXPECT_EQ(config.seed, 42u);
    EXPECT_TRUE(config.deterministic);
    EXPECT_EQ(config.hallTopic, "Hi all");
    EXPECT_FALSE(config.verbose);
    // The option is given in seconds and stored in milliseconds: 3 becomes 3000.
    EXPECT_EQ(config.nameTimeoutMs, 3000);
    EXPECT_EQ(config.maxPendingPerAddress, 2);
}

TEST(QelSimOptions, BadValuesAreErrors) {
    // 65536 is one more than the largest port number. The host must be a numeric address, as
    // config.host is a QHostAddress, so a name is refused. The last three rows cover a certificate
    // without its key, a key without its certificate, and a pair of files that do not exist.
    const QList<QStringList> bad = {
        {"--port", "65536"},
        {"--port", "x"},
        {"--bots", "13"},
        {"--bots", "-1"},
        {"--seed", "-1"},
        {"--host", "localhost.example"},
        {"--account", "x"},
        {"--accounts", "/nonexistent/file"},
        {"--nosuch"},
        {"stray"},
        {"--name-timeout", "-1"},
        {"--name-timeout", "3601"},
        {"--pending-per-address", "x"},
        {"--tls-cert", "/nonexistent/cert.pem"},
        {"--tls-key", "/nonexistent/key.pem"},
        {"--tls-cert", "/nonexistent/c", "--tls-key", "/nonexistent/k"}};
    for (const QStringList& args : bad) {
        ServerConfig config;
        QString text;
        EXPECT_EQ(parse(args, config, text), OptionsResult::Error) << args.join(' ').toStdString();
        EXPECT_FALSE(text.isEmpty());
    }
}

TEST(QelSimOptions, HelpNamesTheOptions) {
    ServerConfig config;
    QString text;
    ASSERT_EQ(parse({"--help"}, config, text), OptionsResult::Help);
    for (const char* name : {"--host", "--port", "--guest", "--accounts", "--account", "--bots",
                             "--seed", "--deterministic", "--topic", "--quiet", "--name-timeout",
                             "--pending-per-address", "--tls-cert", "--tls-key"}) {
        EXPECT_TRUE(text.contains(name)) << name;
    }
}

// A certificate and its key, both or neither; each read and checked.
TEST(QelSimOptions, TlsTakesACertificateAndItsKey) {
    QTemporaryDir dir;
    QProcess make;
    make.start("bash", {QStringLiteral(IVOK_CERT_SCRIPT), dir.path()});
    // False also when bash could not be started, so the exit code below is read only from a
    // finished run.
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0);
    const QString cert = dir.filePath("good.pem");
    const QString key = dir.filePath("good.key");
    struct Case {
        QStringList Args;
        OptionsResult Result;
        QString Text;
    };
    // The last two rows give an existing file of the wrong kind, a key as the certificate and a
    // certificate as the key, so it is the contents that are refused. Text is compared in full and
    // is empty when the server may run.
    const std::vector<Case> cases = {
        {{}, OptionsResult::Run, {}},
        {{"--tls-cert", cert, "--tls-key", key}, OptionsResult::Run, {}},
        {{"--tls-cert", cert}, OptionsResult::Error, "--tls-cert and --tls-key go together"},
        {{"--tls-key", key}, OptionsResult::Error, "--tls-cert and --tls-key go together"},
        {{"--tls-cert", key, "--tls-key", key},
         OptionsResult::Error,
         "--tls-cert: no PEM certificate in " + key},
        {{"--tls-cert", cert, "--tls-key", cert},
         OptionsResult::Error,
         "--tls-key: no PEM private key (EC or RSA) in " + cert}};
    for (const Case& c : cases) {
        ServerConfig config;
        QString text;
        EXPECT_EQ(parse(c.Args, config, text), c.Result) << c.Args.join(' ').toStdString();
        EXPECT_EQ(text, c.Text);
        // TLS is on only when both options were given, which makes four arguments, and were
        // accepted. The size test matters for the empty list, which also gives Run but leaves TLS
        // off.
        EXPECT_EQ(config.tls(), c.Args.size() == 4 && c.Result == OptionsResult::Run);
    }
}

} // namespace
} // namespace qelsim
