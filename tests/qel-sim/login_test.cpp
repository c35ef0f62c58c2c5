// SPDX-License-Identifier: GPL-2.0-or-later
// The login dialogue over a real socket: prompts, echo negotiation, accounts, guests, failures.

#include "sim_test_support.h"

namespace qelsim::test {
namespace {

// Walks through the login dialogue step by step: a name, a password, then the welcome, with a
// shared limit of three failures that ends the connection. This fixture turns guests off and adds
// two accounts, so a login succeeds only with a matching password; QelSimBadLogin reuses it for
// refused names, and QelSimGuestLogin starts a server that lets guests in. Tests wait for each
// prompt before they answer it, and compare the telnet echo bytes along with the text.
class QelSimLogin : public ::testing::Test {
protected:
    void SetUp() override {
        ServerConfig config = testConfig();
        // testConfig() lets guests in, and then an unknown login would be welcomed with whatever
        // password it gave.
        config.guest = false;
        config.accounts.add("demo", "secret");
        // The capital letter matters: a later test logs in as ANN and expects to be welcomed with
        // this spelling.
        config.accounts.add("Ann", "annpw");
        // The config is moved into the server, so accounts have to be added before this call.
        server = startServer(std::move(config));
    }
    std::unique_ptr<QelServer> server;
};

TEST_F(QelSimLogin, ExactBytesOfASuccessfulLogin) {
    TestClient c(server->port());
    ASSERT_TRUE(c.expect("<Qel> Login: "));
    c.sendLine("demo");
    // The three bytes are IAC WILL ECHO: the server claims the echoing, so a telnet client stops
    // showing what is typed and the password stays off the screen.
    ASSERT_TRUE(c.expect("<Qel> Password:\xff\xfb\x01"));
    c.sendLine("secret");
    // IAC WONT ECHO gives echoing back to the client. The CR LF follows because the user's own
    // Enter was not shown, and the next text would otherwise continue on the prompt's line.
    ASSERT_TRUE(c.expect("\xff\xfc\x01\r\n"
                         "<Qel> Welcome, demo!\r\n"
                         "<Qel> Hall topic : Test topic\r\n"));
    EXPECT_TRUE(c.expectNothingElse());
}

TEST_F(QelSimLogin, LoginIsMatchedWithoutCaseAndWelcomedWithTheAccountSpelling) {
    TestClient c(server->port());
    ASSERT_TRUE(c.expect("<Qel> Login: "));
    c.sendLine("ANN");
    ASSERT_TRUE(c.expect("<Qel> Password:\xff\xfb\x01"));
    c.sendLine("annpw");
    EXPECT_TRUE(c.expect("\xff\xfc\x01\r\n<Qel> Welcome, Ann!\r\n"));
}

TEST_F(QelSimLogin, TelnetClientNegotiationAndBareLineFeedsAreAccepted) {
    TestClient c(server->port());
    ASSERT_TRUE(c.expect("<Qel> Login: "));
    // The literal is split on purpose: a hex escape takes in every hex digit that follows, so
    // "\x03demo" would read the "de" as part of the escape.
    c.send("\xff\xfd\x03"
           "demo\n"); // IAC DO SUPPRESS-GO-AHEAD, then the login
    ASSERT_TRUE(c.expect("<Qel> Password:\xff\xfb\x01"));
    c.send(QByteArray("\xff\xfd\x01secret\r\0", 10)); // IAC DO ECHO; CR NUL as telnet sends
    c.send("\n");
    EXPECT_TRUE(c.expect("\xff\xfc\x01\r\n<Qel> Welcome, demo!\r\n"));
}

TEST_F(QelSimLogin, IncorrectPasswordAsksAgainThenLetsIn) {
    TestClient c(server->port());
    ASSERT_TRUE(c.expect("<Qel> Login: "));
    c.sendLine("demo");
    ASSERT_TRUE(c.expect("<Qel> Password:\xff\xfb\x01"));
    c.sendLine("wrong");
    // A wrong password asks for the password again, not the login, and switches echo off anew for
    // the next try.
    ASSERT_TRUE(c.expect("\xff\xfc\x01\r\n"
                         "<Qel> Incorrect password\r\n"
                         "<Qel> Password:\xff\xfb\x01"));
    c.sendLine("secret");
    EXPECT_TRUE(c.expect("\xff\xfc\x01\r\n<Qel> Welcome, demo!\r\n"));
}

TEST_F(QelSimLogin, ThreeFailuresCloseTheConnection) {
    TestClient c(server->port());
    ASSERT_TRUE(c.expect("<Qel> Login: "));
    c.sendLine("demo");
    ASSERT_TRUE(c.expect("<Qel> Password:\xff\xfb\x01"));
    for (int i = 0; i < 2; ++i) {
        c.sendLine("wrong");
        ASSERT_TRUE(c.expect("\xff\xfc\x01\r\n<Qel> Incorrect password\r\n"
                             "<Qel> Password:\xff\xfb\x01"));
    }
    c.sendLine("secret"); // two failures are forgiven when the third try is right
    ASSERT_TRUE(c.expect("\xff\xfc\x01\r\n<Qel> Welcome, demo!\r\n"));

    // The second client uses the other account, as c is still logged in as demo.
    TestClient d(server->port());
    ASSERT_TRUE(d.expect("<Qel> Login: "));
    d.sendLine("Ann");
    ASSERT_TRUE(d.expect("<Qel> Password:\xff\xfb\x01"));
    d.sendLine("x");
    ASSERT_TRUE(d.skipPast("<Qel> Password:\xff\xfb\x01"));
    d.sendLine("y");
    ASSERT_TRUE(d.skipPast("<Qel> Password:\xff\xfb\x01"));
    d.sendLine("z");
    // The third failure gets the usual refusal, but a closing line takes the place of a new
    // prompt.
    ASSERT_TRUE(d.expect("\xff\xfc\x01\r\n<Qel> Incorrect password\r\n"
                         "<Qel> Three failures: login failure\r\n"));
    EXPECT_TRUE(d.waitClosed());
    // waitClosed() has already read whatever came before the close, so empty here means that
    // nothing followed the closing line.
    EXPECT_TRUE(d.received().isEmpty());
}

struct BadName {
    const char* name;
    QByteArray login;
};

// googletest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of BadName. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BadName& c, std::ostream* os) {
    *os << c.name;
}

class QelSimBadLogin : public QelSimLogin, public ::testing::WithParamInterface<BadName> {};

TEST_P(QelSimBadLogin, IsRefusedAndCountsAsAFailure) {
    TestClient c(server->port());
    ASSERT_TRUE(c.expect("<Qel> Login: "));
    // A refused name counts as a failure just as a wrong password does. The first two refusals
    // repeat the login prompt and the third ends the connection; the password prompt is not
    // reached.
    for (int i = 0; i < 2; ++i) {
        c.sendLine(GetParam().login);
        ASSERT_TRUE(c.expect("<Qel> Invalid name: use 1 to 8 letters and digits.\r\n"
                             "<Qel> Login: "));
    }
    c.sendLine(GetParam().login);
    ASSERT_TRUE(c.expect("<Qel> Invalid name: use 1 to 8 letters and digits.\r\n"
                         "<Qel> Three failures: login failure\r\n"));
    EXPECT_TRUE(c.waitClosed());
}

// "abcdefghi" has nine letters, one over the limit of eight. The other three are short enough but
// hold a hyphen, a space or the byte 0xE9, none of which counts as a letter or digit. The lambda's
// result becomes part of the test name, so each name must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Names, QelSimBadLogin,
                         ::testing::Values(BadName{"TooLong", "abcdefghi"},
                                           BadName{"Punctuation", "bad-name"},
                                           BadName{"Blank", "two words"},
                                           BadName{"HighByte", "caf\xe9"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QelSimLogin, EmptyLineAtTheLoginPromptAsksAgain) {
    TestClient c(server->port());
    ASSERT_TRUE(c.expect("<Qel> Login: "));
    c.sendLine("");
    // An empty line is not treated as an invalid name: the prompt comes back without a complaint.
    ASSERT_TRUE(c.expect("<Qel> Login: "));
    c.sendLine("demo");
    EXPECT_TRUE(c.expect("<Qel> Password:\xff\xfb\x01"));
}

TEST_F(QelSimLogin, WithoutGuestsAnUnknownLoginCannotEnter) {
    TestClient c(server->port());
    ASSERT_TRUE(c.expect("<Qel> Login: "));
    c.sendLine("stranger");
    // An unknown login gets the same prompt and the same refusal as a wrong password, so the
    // dialogue does not tell whether an account exists.
    ASSERT_TRUE(c.expect("<Qel> Password:\xff\xfb\x01"));
    c.sendLine("anything");
    EXPECT_TRUE(c.expect("\xff\xfc\x01\r\n<Qel> Incorrect password\r\n"));
}

TEST_F(QelSimLogin, ArrivalIsAnnouncedToTheOthers) {
    TestClient ann(server->port());
    ASSERT_TRUE(ann.logIn("Ann", "annpw"));
    TestClient demo(server->port());
    ASSERT_TRUE(demo.logIn("demo", "secret"));
    EXPECT_TRUE(ann.expect("<Qel> demo comes in !\r\n"));
    // The newcomer does not receive the announcement of its own arrival.
    EXPECT_TRUE(demo.expectNothingElse());
}

TEST_F(QelSimLogin, ASecondLoginOfAnAccountReplacesTheFirst) {
    TestClient ann(server->port());
    ASSERT_TRUE(ann.logIn("Ann", "annpw"));
    TestClient first(server->port());
    ASSERT_TRUE(first.logIn("demo", "secret"));
    ASSERT_TRUE(ann.expect("<Qel> demo comes in !\r\n"));
    TestClient second(server->port());
    ASSERT_TRUE(second.logIn("demo", "secret"));
    EXPECT_TRUE(first.expect("<Qel> You are connected from elsewhere.\r\n"));
    EXPECT_TRUE(first.waitClosed());
    // The old session's departure is announced before the new arrival, so the others do not see
    // demo present twice.
    EXPECT_TRUE(ann.expect("<Qel> demo disconnects\r\n<Qel> demo comes in !\r\n"));
    EXPECT_TRUE(ann.expectNothingElse());
}

// Guests stay on, as testConfig() sets them. The account and the single bot are there to provide
// names that a guest must not take.
class QelSimGuestLogin : public ::testing::Test {
protected:
    void SetUp() override {
        ServerConfig config = testConfig();
        config.accounts.add("demo", "secret");
        config.bots = 1;
        server = startServer(std::move(config));
    }
    std::unique_ptr<QelServer> server;
};

TEST_F(QelSimGuestLogin, AnyNewLoginWithAnyPassword) {
    TestClient c(server->port());
    ASSERT_TRUE(c.expect("<Qel> Login: "));
    c.sendLine("zoe");
    ASSERT_TRUE(c.expect("<Qel> Password:\xff\xfb\x01"));
    // At this prompt an empty line is an answer, unlike at the login prompt, and a guest may give
    // it.
    c.sendLine("");
    EXPECT_TRUE(c.expect("\xff\xfc\x01\r\n<Qel> Welcome, zoe!\r\n"));
}

TEST_F(QelSimGuestLogin, AccountsBotsAndPresentUsersStayProtected) {
    TestClient zoe(server->port());
    ASSERT_TRUE(zoe.logIn("zoe", "x"));
    // Asking the server for the name keeps the test independent of which bot it runs.
    const std::string bot = server->bots().names().at(0);
    // One login for each kind of taken name: an account, a guest who is present (in other letters,
    // to cover case) and a bot.
    for (const QByteArray& login :
         {QByteArray("demo"), QByteArray("ZOE"), QByteArray::fromStdString(bot)}) {
        // A new connection for each login starts its failure count afresh, so none of them comes
        // near the limit of three.
        TestClient c(server->port());
        ASSERT_TRUE(c.expect("<Qel> Login: "));
        c.sendLine(login);
        ASSERT_TRUE(c.expect("<Qel> Password:\xff\xfb\x01"));
        c.sendLine("guess");
        EXPECT_TRUE(c.expect("\xff\xfc\x01\r\n<Qel> Incorrect password\r\n")) << login.data();
    }
}

} // namespace
} // namespace qelsim::test
