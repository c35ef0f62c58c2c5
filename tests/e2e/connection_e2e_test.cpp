// SPDX-License-Identifier: GPL-2.0-or-later
// The client against the demo server on 127.0.0.1: a link cut at each stage of a session and
// what comes back by itself (through a relay the test cuts), and TLS links with good, expired,
// self-signed, wrong-name, trusted and changed certificates made for the test.
#include "away.h"
#include "ini_file.h"
#include "ivok.h"
#include "name.h"
#include "qel_server.h"
#include "select.h"
#include "support.h"
#include "version.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

// Runs the real client window against a demo server over loopback sockets and checks what each
// side saw. ConnectionTest writes a settings directory, builds the window and starts it; the tests
// that cut a link put TRelay in between and compare the bytes it recorded with kLoginBytes, while
// the TLS tests connect directly and count the lines the server received. Time is the field Now,
// which tests move by hand. The order matters: server and relay listen first, their port goes into
// the settings, Start shows the window, and Now moves before the event that reads it.
const std::string kLoginBytes =
    "ann\r\nsecret\r\nset client Ivok " IVOK_VERSION "\r\nwho all\r\nsay hello ann\r\n";

// Sits between the client and the server and passes bytes both ways, keeping what the client
// sent on each connection. Told to, it stops passing the server's bytes right after a text, so
// the test can cut the link there.
class TRelay : public QObject {
public:
    explicit TRelay(quint16 target) : Target(target) {
        // Port 0 lets the system choose a free port, so the relay must exist before the settings
        // that name its port are written.
        Listener.listen(QHostAddress::LocalHost, 0);
        connect(&Listener, &QTcpServer::newConnection, this, [this] { Accept(); });
    }
    quint16 Port() const { return Listener.serverPort(); }
    // The server's bytes pass up to the end of `text`, then are held.
    void HoldAfter(std::string text) { HoldText = std::move(text); }
    // Turns true in the same slot that writes the last passed bytes to the client's socket; the
    // client itself may not have read them yet.
    bool Holding() const { return Held; }
    // Closes both sides of the current link, as a server or a network would.
    void Cut() {
        // The client's side closes in order, after its pending bytes are written, while the
        // server's side is aborted at once. Both pointers are null until the first connection.
        if (Client) {
            Client->disconnectFromHost();
        }
        if (Upstream) {
            Upstream->abort();
        }
    }
    std::vector<std::string> Sent; // what the client sent, one entry per connection

private:
    // Gives each client its own upstream socket and clears FromServer and Held, so text seen on an
    // earlier link cannot trigger a hold on the next. HoldText is kept across links.
    void Accept() {
        while (QTcpSocket* client = Listener.nextPendingConnection()) {
            Client = client;
            Upstream = new QTcpSocket(this);
            Sent.emplace_back();
            FromServer.clear();
            Held = false;
            // Captured by value: each handler keeps adding to its own entry, and an index stays
            // good when Sent reallocates for a later connection.
            const std::size_t index = Sent.size() - 1;
            connect(client, &QTcpSocket::readyRead, this, [this, client, index] {
                const QByteArray bytes = client->readAll();
                Sent[index] += bytes.toStdString();
                // Late bytes of an earlier client are still recorded, but not forwarded, because
                // Upstream already belongs to the newer link.
                if (Upstream && Client == client) {
                    Upstream->write(bytes);
                }
            });
            QTcpSocket* upstream = Upstream;
            connect(upstream, &QTcpSocket::readyRead, this, [this, upstream, client] {
                if (Held) {
                    return;
                }
                std::string bytes = upstream->readAll().toStdString();
                const std::size_t before = FromServer.size();
                // Gathers all the server has sent on this link, so a hold text split over two
                // reads is still found.
                FromServer += bytes;
                if (!HoldText.empty()) {
                    if (const std::size_t at = FromServer.find(HoldText); at != std::string::npos) {
                        const std::size_t end = at + HoldText.size();
                        // Cuts this read at the end of the text. With "<Qel> Login: " (13
                        // characters) and 10 of them already passed, before is 10 and end is 13,
                        // so 3 more bytes pass and the rest of the read is dropped. When the text
                        // ended within bytes already passed, nothing more goes out; without that
                        // test the unsigned subtraction would wrap.
                        bytes = end > before ? bytes.substr(0, end - before) : std::string();
                        Held = true;
                    }
                }
                client->write(bytes.data(), static_cast<qint64>(bytes.size()));
            });
            // With the client socket as context object, Qt drops this connection when that socket
            // is destroyed, so the lambda cannot run on a deleted one.
            connect(upstream, &QTcpSocket::disconnected, client,
                    [client] { client->disconnectFromHost(); });
            upstream->connectToHost(QHostAddress::LocalHost, Target);
        }
    }

    QTcpServer Listener;
    quint16 Target;
    QPointer<QTcpSocket> Client;
    QPointer<QTcpSocket> Upstream;
    std::string FromServer;
    std::string HoldText;
    bool Held = false;
};

// Port 0 again means a free port, known only after listen(). ann is the account the client logs in
// with; bob is there for a second user.
qelsim::ServerConfig SimConfig() {
    qelsim::ServerConfig config;
    config.port = 0;
    config.deterministic = true;
    config.accounts.addPair("ann:secret");
    config.accounts.addPair("bob:pw");
    return config;
}

class ConnectionTest : public ::testing::Test {
protected:
    // Needs a server that already listens, since the settings carry its port. The clock and the
    // random source are replaced before show(), after which the client logs in with no further
    // call from the test.
    void Start(const TSettingsText& settings) {
        Dir = std::make_unique<TProgramDir>(settings.Build());
        Form = std::make_unique<TFormIVOK>(Dir->Path());
        Away = std::make_unique<TFormAway>();
        Form->SetDialogs(new TFormSelection(Form.get()), new TFormName(Form.get()), Away.get());
        Ended = std::make_unique<QSignalSpy>(Form.get(), &TFormIVOK::EndProgramRequested);
        // Reads the field at each call, so adding to Now ages the session at once, without a real
        // wait.
        Form->Core()->SteadyClock = [this] { return Now; };
        // A constant, so that runs repeat; the first wait of 3000 ms that the tests expect holds
        // with it.
        Form->Core()->Random = [] { return 0.5; };
        Form->show();
    }
    // Destroys the window before Away, which it was handed as a raw pointer. Member destruction
    // alone would go in reverse order of declaration and delete Away first.
    void TearDown() override {
        Form.reset();
        Away.reset();
    }
    QTimer* ReconnectTimer() const { return FindControl<QTimer>(*Form, "TimerReconnect"); }
    // Counts whole lines equal to the text, so a notice shown twice gives 2 and a line that merely
    // contains it gives 0.
    int LinesSaying(const std::string& text) const {
        const std::vector<std::string> lines = WindowLines(*Form);
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }

    TMillis Now = 0;
    TModalAnswerer Answerer;
    std::unique_ptr<TProgramDir> Dir;
    std::unique_ptr<TFormIVOK> Form;
    std::unique_ptr<TFormAway> Away;
    std::unique_ptr<QSignalSpy> Ended;
};

// Where the link is cut, how long the session had lasted by then, and whether it comes back.
struct CutCase {
    const char* Name;
    std::string HoldAfter; // empty: once the login is over (the boot command reached the server)
    // Milliseconds added to Now just before the cut. The values 20000 and 2000 lie on either side
    // of the session length from which a lost link is tried again.
    TMillis Lasted;
    bool ComesBack;
};

class ReconnectE2e : public ConnectionTest, public testing::WithParamInterface<CutCase> {};

// Brings the session to the stage of the case, ages it and cuts the link. Cases that stay down end
// there with a single connection; the others run the attempt by hand and must send the same login,
// byte for byte, on a second one.
TEST_P(ReconnectE2e, ComesBackOnlyAfterALoggedInSessionAndLogsInAsAtFirst) {
    const CutCase& c = GetParam();
    qelsim::QelServer server(SimConfig());
    ASSERT_TRUE(server.listen());
    TRelay relay(server.port());
    relay.HoldAfter(c.HoldAfter);
    TSettingsText settings;
    settings.Port = relay.Port();
    settings.SessionExtra = "Reconnect=yes\r\n";
    Start(settings);

    if (c.HoldAfter.empty()) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return relay.Sent.size() == 1 && relay.Sent[0] == kLoginBytes; }, 20000))
            << (relay.Sent.empty() ? "" : relay.Sent[0]);
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return relay.Holding(); }, 20000));
        QTest::qWait(50); // what the relay passed reaches the client
    }
    // Has to come before the cut: the session's age must already be in place when the client
    // notices the loss.
    Now += c.Lasted;
    relay.Cut();
    // The loss reaches the client through the event loop, so the reconnect state means something
    // only once the phase is Idle. The short wait after it gives a late box or timer the chance to
    // show up.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Form->Core()->Phase() == TSessionPhase::Idle; }, 20000));
    QTest::qWait(50);
    EXPECT_EQ(Form->Core()->ReconnectState().Waiting(), c.ComesBack);
    EXPECT_EQ(ReconnectTimer()->isActive(), c.ComesBack);
    EXPECT_TRUE(Answerer.Boxes().empty());
    if (!c.ComesBack) {
        EXPECT_EQ(relay.Sent.size(), 1u);
        return;
    }
    EXPECT_EQ(ReconnectTimer()->interval(), 3000);
    EXPECT_EQ(FindStatusBar(*Form)->Panel(kPanelServer), "Reconnecting in 3 s (attempt 1)");

    // The relay keeps its hold text across links, so the who table case would otherwise stop the
    // second login at the same place.
    relay.HoldAfter({});
    // Moves the test's clock by the same 3000 ms the timer was set to, since the real timer is not
    // waited for.
    Now += 3000;
    Form->Core()->ReconnectDue(); // what the timer does when it runs out
    // A timer still running here would start another attempt on top of this one.
    EXPECT_FALSE(ReconnectTimer()->isActive());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return relay.Sent.size() == 2 && relay.Sent[1] == kLoginBytes; }, 20000))
        << (relay.Sent.size() < 2 ? "" : relay.Sent[1]);
    EXPECT_TRUE(Form->Core()->LoggedIn());
    EXPECT_EQ(LinesSaying("Reconnecting (attempt 1)"), 1);
    EXPECT_FALSE(Form->Core()->ReconnectState().Waiting());
}

// The cases differ in one condition at a time: BeforeLogin lasts 20000 ms but never logs in, and
// AfterAShortSession logs in but lasts only 2000 ms, so neither is enough alone. DuringTheWhoTable
// shows that the login counts before the boot command is sent.
INSTANTIATE_TEST_SUITE_P(
    Stages, ReconnectE2e,
    testing::Values(CutCase{"BeforeLogin", "<Qel> Login: ", 20000, false},
                    CutCase{"DuringTheWhoTable", "Login    Group", 20000, true},
                    CutCase{"AfterLogin", "", 20000, true},
                    CutCase{"AfterAShortSession", "", 2000, false}),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.Name; });

TEST_F(ConnectionTest, ARefusedPasswordOnAnAttemptEndsTheAttempts) {
    qelsim::QelServer server(SimConfig());
    ASSERT_TRUE(server.listen());
    TRelay relay(server.port());
    TSettingsText settings;
    settings.Port = relay.Port();
    settings.SessionExtra = "Reconnect=yes\r\n";
    Start(settings);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return relay.Sent.size() == 1 && relay.Sent[0] == kLoginBytes; }, 20000));
    // The password changed on the server's side: the stored one is refused from now on.
    TConfigParam session;
    // Reads the whole session, changes only the password and writes it back, so the port and the
    // other values stay. The server still expects "secret", which makes "old" a wrong password.
    Form->Settings().ReadConfigParam(session, "C_Test");
    session.Password = "old";
    Form->Settings().WriteConfigParam("C_Test", session);
    // What is answered when the client asks for a password, different from the stored one so that
    // the two can be told apart in the bytes sent.
    Answerer.Password = "older";
    // Long enough for the loss to start the attempts; a short session would end without any, and
    // the refusal would not be tested.
    Now += 20000;
    relay.Cut();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Core()->ReconnectState().Waiting(); }, 20000));
    Now += 3000;
    Form->Core()->ReconnectDue();
    // The phase is already Idle while the client waits to reconnect, so the second connection has
    // to be part of the condition.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return relay.Sent.size() == 2 && Form->Core()->Phase() == TSessionPhase::Idle; },
        20000));
    QTest::qWait(50);
    // The stored password goes first, then the typed one twice; after the third refusal the
    // session is over, with no who request or boot command.
    EXPECT_EQ(relay.Sent[1], "ann\r\nold\r\nolder\r\nolder\r\n");
    EXPECT_FALSE(Form->Core()->ReconnectState().Waiting());
    EXPECT_FALSE(ReconnectTimer()->isActive());
    EXPECT_EQ(relay.Sent.size(), 2u);
}

TEST_F(ConnectionTest, AKickNeverComesBack) {
    qelsim::QelServer server(SimConfig());
    ASSERT_TRUE(server.listen());
    TSettingsText settings;
    settings.Port = server.port();
    settings.SessionExtra = "Reconnect=yes\r\n";
    Start(settings);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Core()->LoggedIn(); }, 20000));
    QTcpSocket bob;
    bob.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(bob.waitForConnected(10000));
    // Login, password and command go out together without waiting for the prompts; the server
    // takes them line by line.
    bob.write("bob\r\npw\r\nkick ann\r\n");
    // write() only buffers, so the clock has moved before the kick gets to the server. The session
    // is then old enough to come back, and only the kick can be what prevents it.
    Now += 20000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended->count() > 0; }, 20000));
    EXPECT_FALSE(Form->Core()->ReconnectState().Waiting());
    EXPECT_FALSE(ReconnectTimer()->isActive());
    // The kick's own box (the log is offered after it, as at every kick).
    ASSERT_FALSE(Answerer.Boxes().empty());
    EXPECT_EQ(Answerer.Boxes()[0].Text, "<Qel> You are kicked out by bob   ");
}

// --- TLS ---

class TlsE2e : public ConnectionTest {
protected:
    // Runs once for TlsE2e and once for TlsRefusedE2e, which inherits it. Both use the same static
    // Certs, so the teardown of one must leave it null for the next.
    static void SetUpTestSuite() {
        Certs = new QTemporaryDir;
        QProcess make;
        make.start("bash", {QStringLiteral(IVOK_CERT_SCRIPT), Certs->path()});
        ASSERT_TRUE(make.waitForFinished(60000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
        // The system's authorities, and the test's own as if the system held it.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(Certs->filePath("ca.pem"));
        // Applies to sockets created from here on and lasts for the rest of the process, so it has
        // to precede the client's first connection.
        QSslConfiguration::setDefaultConfiguration(tls);
    }
    static void TearDownTestSuite() {
        delete Certs;
        Certs = nullptr;
    }
    static QSslCertificate Cert(const char* name) {
        // value(0) gives a null certificate when the file is missing or holds none.
        return QSslCertificate::fromPath(Certs->filePath(QString(name) + ".pem")).value(0);
    }
    // 64 lower-case hex digits without separators, the form in which the settings store it;
    // ShownFingerprint turns it into the form shown in the box.
    static std::string Print(const char* name) {
        return Cert(name).digest(QCryptographicHash::Sha256).toHex().toStdString();
    }
    // A TLS server with certificate `name`, and the client started on a TLS session to it.
    void StartTls(const char* name, const std::string& extra = {}) {
        qelsim::ServerConfig config = SimConfig();
        config.tlsCertificate = Cert(name);
        QFile key(Certs->filePath(QString(name) + ".key"));
        ASSERT_TRUE(key.open(QIODevice::ReadOnly));
        // The algorithm must match the key the script wrote, as QSslKey is null when the two
        // differ.
        config.tlsKey = QSslKey(key.readAll(), QSsl::Ec);
        ASSERT_TRUE(config.tls());
        Server = std::make_unique<qelsim::QelServer>(std::move(config));
        ASSERT_TRUE(Server->listen());
        TSettingsText settings;
        settings.Port = Server->port();
        settings.SessionExtra = "TLS=yes\r\n" + extra;
        Start(settings);
    }
    // The default tells an absent key from a stored value, so a test can prove that nothing was
    // written.
    std::string StoredPrint() const {
        return Form->Settings().File_().ReadString("C_Test", "TLSFingerprint", "<missing>");
    }
    static QTemporaryDir* Certs;
    // Outlives the window, which TearDown destroys before the fixture's members go.
    std::unique_ptr<qelsim::QelServer> Server;
};

QTemporaryDir* TlsE2e::Certs = nullptr;

TEST_F(TlsE2e, AGoodCertificateLogsIn) {
    StartTls("good");
    // The boot command is the last line of the login, so its expansion marks the point where the
    // client has got through all of it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Form->Core()->ExpandedBootCmd() == "say hello ann"; }, 20000));
    EXPECT_TRUE(Form->Core()->LoggedIn());
    EXPECT_TRUE(Answerer.Boxes().empty());
    // The login, the password, the client's name, the who request and the boot command.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Server->linesReceived() == 5; }, 20000));
}

// A certificate that does not verify: refused before any byte of the login, with why.
struct RefusedCase {
    const char* Name;
    const char* Cert;
    std::string Why;
};

class TlsRefusedE2e : public TlsE2e, public testing::WithParamInterface<RefusedCase> {};

TEST_P(TlsRefusedE2e, IsRefusedBeforeTheLoginWithWhy) {
    // Queued before the start, because the box opens inside the event loop while the test is
    // waiting for it.
    Answerer.ThenBox(QMessageBox::Cancel);
    StartTls(GetParam().Cert);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Answerer.Boxes().empty(); }, 20000));
    // Leaves time for a stray login line or a second box to arrive; without it the checks for 0
    // lines and one box could pass too early.
    QTest::qWait(100);
    const TSeenBox box = Answerer.Boxes()[0];
    EXPECT_EQ(box.Title, "IVOK Warning :");
    EXPECT_EQ(box.Icon, QMessageBox::Warning);
    EXPECT_EQ(box.Text.toStdString(),
              "The server's certificate was refused: " + GetParam().Why +
                  ".\nSHA-256: " + ShownFingerprint(Print(GetParam().Cert)) +
                  "\n\nNothing was sent to the server. Trust this certificate for this session ?");
    EXPECT_EQ(Server->linesReceived(), 0);
    EXPECT_FALSE(Form->Core()->Connected());
    // Cancel must leave the settings as they were, with no fingerprint for the next start to
    // accept.
    EXPECT_EQ(StoredPrint(), "<missing>");
    EXPECT_EQ(Answerer.Boxes().size(), 1u); // no socket error box besides
}

// The second value is the file stem: "expired" stands for expired.pem and expired.key in the
// certificate folder.
INSTANTIATE_TEST_SUITE_P(
    Certificates, TlsRefusedE2e,
    testing::Values(RefusedCase{"Expired", "expired", "it has expired"},
                    RefusedCase{"SelfSigned", "selfsigned", "it is self-signed"},
                    RefusedCase{"WrongName", "wrongname", "it was made for another server name"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.Name; });

// Ok at the box stores the fingerprint under the session and lets the login go on. The same 5
// lines as with a good certificate arrive, and the question is asked once.
TEST_F(TlsE2e, TrustingARefusedCertificateStoresItAndLogsIn) {
    Answerer.ThenBox(QMessageBox::Ok);
    StartTls("selfsigned");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Form->Core()->ExpandedBootCmd() == "say hello ann"; }, 20000));
    EXPECT_EQ(Answerer.Boxes().size(), 1u);
    EXPECT_EQ(StoredPrint(), Print("selfsigned"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Server->linesReceived() == 5; }, 20000));
}

// A matching fingerprint is enough for a certificate no authority signed, and no box appears. The
// comparison must ignore case and colons.
TEST_F(TlsE2e, APinnedCertificateLogsIn) {
    // Stored as a person may paste it: upper case, with colons.
    StartTls("selfsigned", "TLSFingerprint=" + ShownFingerprint(Print("selfsigned")) + "\r\n");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Form->Core()->ExpandedBootCmd() == "say hello ann"; }, 20000));
    EXPECT_TRUE(Answerer.Boxes().empty());
}

// The stored fingerprint belongs to another certificate than the one served. The box shows the one
// just offered, and after Cancel the old one is still stored, so the next start would warn again.
TEST_F(TlsE2e, AChangedCertificateIsRefusedWithAWarningThatSaysSo) {
    Answerer.ThenBox(QMessageBox::Cancel);
    StartTls("selfsigned", "TLSFingerprint=" + Print("other") + "\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Answerer.Boxes().empty(); }, 20000));
    QTest::qWait(100);
    EXPECT_EQ(Answerer.Boxes()[0].Text.toStdString(),
              "The server's certificate has changed since you trusted it: the connection was "
              "refused.\nSHA-256: " +
                  ShownFingerprint(Print("selfsigned")) +
                  "\n\nNothing was sent to the server. Trust the new certificate for this "
                  "session ?");
    EXPECT_EQ(Server->linesReceived(), 0);
    EXPECT_EQ(StoredPrint(), Print("other"));
    EXPECT_EQ(Answerer.Boxes().size(), 1u);
}

// The served certificate verifies against the test's authority, yet it differs from the stored
// fingerprint. A valid chain must not override the pin.
TEST_F(TlsE2e, APinOnACertificateTheAuthoritiesVouchForStillHolds) {
    Answerer.ThenBox(QMessageBox::Cancel);
    StartTls("good", "TLSFingerprint=" + Print("other") + "\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Answerer.Boxes().empty(); }, 20000));
    QTest::qWait(100);
    EXPECT_NE(Answerer.Boxes()[0].Text.indexOf("has changed since you trusted it"), -1);
    EXPECT_EQ(Server->linesReceived(), 0);
}

} // namespace
} // namespace ivok::test
