// SPDX-License-Identifier: GPL-2.0-or-later
// The core coming back after a lost connection, and refusing a TLS link, over the fakes.
#include "fakes.h"
#include "version.h"

#include <gtest/gtest.h>

namespace ivok::test {
namespace {

// A core whose time, jitter and timer are in the test's hands. Nothing waits for real: a test adds
// to Now, calls ReconnectDue() where the window's timer would fire, and reads what the core asked
// for from Timer, the connection fake and the view fake.
struct ReconnectRig : CoreRig {
    TMillis Now = 100000;
    // A value asks for a timer of that many milliseconds; an empty optional asks for none.
    // Requests are kept in order, so back() is the one in force.
    std::vector<std::optional<TMillis>> Timer; // what the window's timer was asked

    explicit ReconnectRig(bool reconnect = true) {
        // The setting belongs to the stored session, so it goes under the same key that the tests
        // later pass to RunSession().
        Store.Links["C_Home"].Reconnect = reconnect;
        // The hooks hold the rig's own address: a rig must stay where it was built, because a
        // copy's core would still read the first rig's clock.
        Core.SteadyClock = [this] { return Now; };
        // The middle of the jitter range gives round waits: 3000 ms for attempt 1 and 6000 ms for
        // attempt 2.
        Core.Random = [] { return 0.5; };
        Core.ReconnectTimer = [this](std::optional<TMillis> delay) { Timer.push_back(delay); };
    }
    // The whole login as the server leads it, from the prompt to the who table.
    std::vector<std::string> LoginExchange() {
        // Emptying the record first makes the returned list hold this login alone, so the
        // exchanges of two connections can be compared directly.
        Conn.Sent.clear();
        Core.ClientSocketConnecting();
        Core.ClientSocketConnect();
        Read("<Qel> Login: ");
        // The three bytes after the prompt are the telnet sequence IAC WILL ECHO, by which a
        // server takes over the echo while a password is typed. The next read begins with IAC WONT
        // ECHO, which gives it back.
        Read("<Qel> Password:\xff\xfb\x01");
        Read("\xff\xfc\x01\r\n<Qel> Welcome, ann!\r\n");
        // A table without users is enough to finish the login: the last command of the exchange,
        // "boot", is expected in the list returned here.
        Read(WhoTable({}));
        return Conn.Sent;
    }
    // A session logged in for 20 s, then closed by the server.
    void LoseLinkAfterLogin() {
        // No clock time passes during the login, so the 20 s added afterwards are the session's
        // whole length. That is well past the 5 s below which a close counts as a refusal, so the
        // close starts a wait.
        Core.RunSession("C_Home");
        LoginExchange();
        Now += 20000;
        Core.ServerClosed();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const TMessage& m : View.Messages) {
            texts.push_back(m.Text);
        }
        return texts;
    }
};

// Follows one loss from end to end: the wait with its panel and timer, the attempt when the timer
// fires, and a second login that must write the same bytes as the first.
TEST(CoreReconnect, ALostSessionWaitsThenLogsInAgainWithTheSameBytes) {
    ReconnectRig rig;
    rig.Core.RunSession("C_Home");
    const std::vector<std::string> first = rig.LoginExchange();
    // ASSERT rather than EXPECT, since this list is the yardstick for the second login: two
    // equally wrong exchanges would otherwise agree with each other.
    ASSERT_EQ(first, (std::vector<std::string>{"ann\r\n", "secret\r\n",
                                               "set client Ivok " IVOK_VERSION "\r\nwho all\r\n",
                                               "boot\r\n"}));
    rig.Now += 20000;
    rig.Core.ServerClosed();
    EXPECT_EQ(rig.View.Panels[kPanelServer], "Reconnecting in 3 s (attempt 1)");
    // back() on an empty vector is undefined, so the test must stop here if the timer was not
    // asked at all.
    ASSERT_FALSE(rig.Timer.empty());
    EXPECT_EQ(rig.Timer.back(), std::optional<TMillis>(3000));
    // The loss alone must not open a connection; the second open belongs to ReconnectDue().
    EXPECT_EQ(rig.Conn.Opens, 1);
    EXPECT_TRUE(rig.View.Messages.empty()); // no box waits for a person

    rig.Now += 1500;
    // Half of the 3000 ms is gone, and the 1500 ms left round up to 2 s.
    EXPECT_EQ(rig.Core.ReconnectStatus(), "Reconnecting in 2 s (attempt 1)");
    rig.Now += 1500;
    // Both records are emptied so that the checks after ReconnectDue() see only what the attempt
    // itself wrote or cleared.
    rig.View.Lines.clear();
    rig.View.Clears = 0;
    rig.Core.ReconnectDue();
    EXPECT_EQ(rig.Conn.Opens, 2);
    ASSERT_EQ(rig.View.Lines.size(), 1u);
    EXPECT_EQ(rig.View.Lines[0].Text, "Reconnecting (attempt 1)");
    EXPECT_EQ(rig.View.Clears, 0); // the conversation before the loss stays
    EXPECT_EQ(rig.LoginExchange(), first);
}

// What follows the end of a logged-in session, by how it ended.
struct EndCase {
    const char* Name;
    bool Reconnect;
    // Runs on a session that is logged in and 20 s old, so it only has to bring about the end
    // itself. It gets the whole rig because some ends need the clock or a line from the server.
    std::function<void(ReconnectRig&)> End;
    bool Waits;
};

class CoreReconnectAfterEnd : public testing::TestWithParam<EndCase> {};

TEST_P(CoreReconnectAfterEnd, WaitsOnlyForALostLink) {
    ReconnectRig rig(GetParam().Reconnect);
    // Answers the session picker that Reconnect() can open when no wait is pending, as in the F8
    // case. It has to be queued before that call.
    rig.View.Picks.push_back("Home");
    rig.Core.RunSession("C_Home");
    rig.LoginExchange();
    rig.Now += 20000;
    GetParam().End(rig);
    EXPECT_EQ(rig.Core.ReconnectState().Waiting(), GetParam().Waits);
    // Comparing two booleans checks both directions: the countdown must be on the panel when a
    // wait is pending and must be absent when none is.
    EXPECT_EQ(rig.View.Panels[kPanelServer] == "Reconnecting in 3 s (attempt 1)", GetParam().Waits);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CoreReconnectAfterEnd,
    testing::Values(
        EndCase{"ServerClosed", true, [](ReconnectRig& r) { r.Core.ServerClosed(); }, true},
        EndCase{"SettingOff", false, [](ReconnectRig& r) { r.Core.ServerClosed(); }, false},
        EndCase{"NetworkError", true,
                [](ReconnectRig& r) { r.Core.ClientSocketError(TSocketError::Receive); }, true},
        EndCase{"Kicked", true,
                [](ReconnectRig& r) {
                    // The notice comes before the close. Without this line the case would be the
                    // same as ServerClosed, which waits; the core has to remember the kick until
                    // the link ends.
                    r.Read("<Qel> You are kicked out by bob\r\n");
                    r.Core.ServerClosed();
                },
                false},
        EndCase{"UserStartedASession", true, [](ReconnectRig& r) { r.Core.RunSession("C_Home"); },
                false},
        EndCase{"UserPressedF8", true, [](ReconnectRig& r) { r.Core.Reconnect(); }, false},
        EndCase{"ShortSession", true,
                [](ReconnectRig& r) {
                    // 20 s less 18 s leaves a session of 2 s, under the 5 s limit, so the server's
                    // close is taken as a refusal.
                    r.Now -= 18000; // 2 s after the connect
                    r.Core.ServerClosed();
                },
                false}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.Name; });

// An attempt uses the stored password first. When the server turns it down, a close afterwards
// must end the series, or the core would go on offering a password that is known to fail.
TEST(CoreReconnect, ARefusedPasswordNeverComesBack) {
    ReconnectRig rig;
    rig.LoseLinkAfterLogin();
    rig.Now += 3000;
    rig.Core.ReconnectDue();
    rig.Core.ClientSocketConnecting();
    rig.Core.ClientSocketConnect();
    rig.Read("<Qel> Login: ");
    rig.Read("<Qel> Password:");
    // Queued before the refusal is read, because the request for another password is answered from
    // this list during that read.
    rig.View.Passwords.push_back(std::string("wrong"));
    rig.Read("<Qel> Incorrect password\r\n<Qel> Password:");
    // Ten seconds put the close beyond the 5 s short-session limit, so only the refused password
    // can explain that no wait follows.
    rig.Now += 10000;
    rig.Core.ServerClosed();
    EXPECT_FALSE(rig.Core.ReconnectState().Waiting());
    // Not waiting is not enough: the last request must also have cleared the window's timer.
    EXPECT_EQ(rig.Timer.back(), std::nullopt);
}

// Outside a wait Reconnect() asks for confirmation first. During a wait the same key just brings
// the pending attempt forward, so it opens the connection with the attempt number unchanged and
// shows no box.
TEST(CoreReconnect, F8DuringTheWaitComesBackAtOnceWithoutAQuestion) {
    ReconnectRig rig;
    rig.LoseLinkAfterLogin();
    rig.Core.Reconnect();
    EXPECT_TRUE(rig.View.Messages.empty());
    EXPECT_EQ(rig.Conn.Opens, 2);
    EXPECT_EQ(rig.View.Lines.back().Text, "Reconnecting (attempt 1)");
}

// CancelReconnect() returns whether there was a wait to cancel, which is why the first call gives
// true and the second false.
TEST(CoreReconnect, EscapeCancelsTheWait) {
    ReconnectRig rig;
    rig.LoseLinkAfterLogin();
    EXPECT_TRUE(rig.Core.CancelReconnect());
    EXPECT_EQ(rig.Timer.back(), std::nullopt);
    EXPECT_EQ(rig.View.Panels[kPanelServer], "Server : Unaviable");
    EXPECT_EQ(rig.Core.ReconnectStatus(), std::nullopt);
    // Stands for a timer that fires although the wait was cancelled; it must find nothing to
    // start, and the count of opens stays at 1.
    rig.Core.ReconnectDue();
    EXPECT_EQ(rig.Conn.Opens, 1);
    EXPECT_FALSE(rig.Core.CancelReconnect());
}

// On a session the user started, a failed connect shows an error box. On an attempt it becomes a
// line in the text, since a box would hold up the series until someone closed it.
TEST(CoreReconnect, AFailedAttemptSaysItInOneLineAndWaitsLonger) {
    ReconnectRig rig;
    rig.LoseLinkAfterLogin();
    rig.Now += 3000;
    rig.Core.ReconnectDue();
    rig.Core.ClientSocketError(TSocketError::Connect);
    EXPECT_TRUE(rig.View.Messages.empty());
    EXPECT_EQ(rig.View.Lines.back().Text, "Connection refused ! Maybe, the server is down ...");
    // The second wait is 4000 * 1.5 = 6000 ms.
    EXPECT_EQ(rig.Timer.back(), std::optional<TMillis>(6000));
    EXPECT_EQ(rig.View.Panels[kPanelServer], "Reconnecting in 6 s (attempt 2)");
}

TEST(CoreTls, TheSessionsLinkSettingsReachTheConnection) {
    ReconnectRig rig;
    rig.Store.Links["C_Home"].Tls = true;
    // A SHA-256 fingerprint is 32 bytes, so 64 hex digits. The value only has to be recognisable
    // when it arrives at the connection.
    rig.Store.Links["C_Home"].TlsFingerprint = std::string(64, 'a');
    rig.Core.RunSession("C_Home");
    EXPECT_TRUE(rig.Conn.Tls);
    EXPECT_EQ(rig.Conn.Trusted, std::string(64, 'a'));
}

// The form in which fingerprints are stored and compared: 64 lower-case digits without separators.
// The next constant is the same fingerprint as the user sees it, in upper case with a colon
// between bytes; the text function has to convert one into the other.
const std::string kPrint = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const std::string kShown = "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:"
                           "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF";

struct RefusalCase {
    const char* Name;
    // Filled in as the list of faults, whether the certificate differs from the one trusted
    // earlier, and the fingerprint. The "has changed" case has no faults, so its wording comes
    // from the flag alone.
    TTlsRefusal Refusal;
    std::string Text;
};

class CoreTlsRefusalText : public testing::TestWithParam<RefusalCase> {};

TEST_P(CoreTlsRefusalText, SaysWhy) {
    EXPECT_EQ(TlsRefusalText(GetParam().Refusal), GetParam().Text);
}

// Built from kShown, so it must stay below it: strings at namespace scope in one source file are
// initialised in the order they are defined. It stops after "Trust " because the cases differ in
// what follows, "this certificate" or "the new certificate".
const std::string kAsk = "\nSHA-256: " + kShown + "\n\nNothing was sent to the server. Trust ";

// Several faults are joined with a comma in the order they are listed, and the sentence gets one
// full stop at the end.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CoreTlsRefusalText,
    testing::Values(
        RefusalCase{"Expired",
                    {{TTlsFault::Expired}, false, kPrint},
                    "The server's certificate was refused: it has expired." + kAsk +
                        "this certificate for this session ?"},
        RefusalCase{"SelfSignedForAnotherName",
                    {{TTlsFault::SelfSigned, TTlsFault::WrongName}, false, kPrint},
                    "The server's certificate was refused: it is self-signed, it was made for "
                    "another server name." +
                        kAsk + "this certificate for this session ?"},
        RefusalCase{"NotYetValidOrUnknownAuthority",
                    {{TTlsFault::NotYetValid, TTlsFault::Untrusted}, false, kPrint},
                    "The server's certificate was refused: it is not valid yet, no trusted "
                    "authority vouches for it." +
                        kAsk + "this certificate for this session ?"},
        RefusalCase{"Changed",
                    {{}, true, kPrint},
                    "The server's certificate has changed since you trusted it: the connection "
                    "was refused." +
                        kAsk + "the new certificate for this session ?"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.Name; });

struct TrustCase {
    const char* Name;
    TMsgResult Answer;
    // Stands for the whole outcome: when true the fingerprint is stored and the link opened again,
    // when false both are left as they were.
    bool Trusted;
};

class CoreTlsTrust : public testing::TestWithParam<TrustCase> {};

TEST_P(CoreTlsTrust, StoresTheCertificateOnlyWhenAsked) {
    ReconnectRig rig;
    rig.Store.Links["C_Home"].Tls = true;
    rig.Core.RunSession("C_Home");
    // The answer has to be waiting before TlsRefused(), which shows its question and acts on the
    // reply within the one call.
    rig.View.Answers.push_back(GetParam().Answer);
    rig.Core.TlsRefused({{TTlsFault::SelfSigned}, false, kPrint});
    ASSERT_EQ(rig.View.Messages.size(), 1u);
    EXPECT_EQ(rig.View.Messages[0].Title, "IVOK Warning :");
    EXPECT_EQ(rig.View.Messages[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(rig.View.Messages[0].Buttons, TMsgButtons::OkCancel);
    // With Cancel as the default, pressing Enter without reading leaves the certificate untrusted.
    EXPECT_EQ(rig.View.Messages[0].DefaultButton, TMsgResult::Cancel);
    EXPECT_EQ(rig.View.Panels[kPanelState],
              GetParam().Trusted ? "State : Connection" : "State : Disconnect");
    EXPECT_EQ(rig.Store.Links["C_Home"].TlsFingerprint, GetParam().Trusted ? kPrint : "");
    // Whichever way the question is answered, the session must stay a TLS session; a refusal must
    // not turn into a plain connection next time.
    EXPECT_TRUE(rig.Store.Links["C_Home"].Tls);
    // The first open is RunSession(). Trusting the certificate adds a second, since the refused
    // link is not carried on.
    EXPECT_EQ(rig.Conn.Opens, GetParam().Trusted ? 2 : 1);
    EXPECT_EQ(rig.Conn.Trusted, GetParam().Trusted ? kPrint : "");
    // Neither name nor password may leave before the certificate question is settled, which is
    // also what the question tells the user.
    EXPECT_TRUE(rig.Conn.Sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, CoreTlsTrust,
                         testing::Values(TrustCase{"Trusted", TMsgResult::Ok, true},
                                         TrustCase{"Refused", TMsgResult::Cancel, false}),
                         [](const testing::TestParamInfo<TrustCase>& info) {
                             return info.param.Name;
                         });

} // namespace
} // namespace ivok::test
