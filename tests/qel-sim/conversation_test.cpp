// SPDX-License-Identifier: GPL-2.0-or-later
// A scripted conversation between real clients on 127.0.0.1: every line each side receives.

#include "sim_test_support.h"
#include "version.h"

namespace qelsim::test {
namespace {

// Runs a server inside the test process, with ann and bob logged in and standing in the Hall, and
// compares what each client receives byte for byte. SetUp() logs ann in first and then consumes
// bob's arrival line from her, so a test body starts with nothing unread on either side. Since
// expect() matches at the front of the unread bytes and removes what it matched, a test has to
// consume a client's lines in the order they arrive; an extra line makes that client's next check
// fail. Server and clients share one event loop, which turns while a check waits.
class QelSimConversation : public ::testing::Test {
protected:
    void SetUp() override {
        server = startServer(testConfig());
        ann = std::make_unique<TestClient>(server->port());
        ASSERT_TRUE(ann->logIn("ann", "x"));
        bob = std::make_unique<TestClient>(server->port());
        ASSERT_TRUE(bob->logIn("bob", "x"));
        ASSERT_TRUE(ann->expect("<Qel> bob comes in !\r\n"));
    }

    // Consumes the arrival line from both ann and bob, so all three clients have nothing unread
    // afterwards. Call it while both are still connected.
    std::unique_ptr<TestClient> third(const char* login) {
        auto c = std::make_unique<TestClient>(server->port());
        // ASSERT_TRUE would not compile here: it expands to a plain return, and this function
        // returns a value. A failure is recorded and the test goes on.
        EXPECT_TRUE(c->logIn(login, "x"));
        EXPECT_TRUE(ann->expect(QByteArray("<Qel> ") + login + " comes in !\r\n"));
        EXPECT_TRUE(bob->expect(QByteArray("<Qel> ") + login + " comes in !\r\n"));
        return c;
    }

    // Members are destroyed in reverse order, so the clients go away before the server they are
    // connected to.
    std::unique_ptr<QelServer> server;
    std::unique_ptr<TestClient> ann;
    std::unique_ptr<TestClient> bob;
};

TEST_F(QelSimConversation, TalkReachesTheWholeChannelSpeakerIncluded) {
    ann->sendLine("hello there");
    EXPECT_TRUE(ann->expect("<ann> hello there\r\n"));
    EXPECT_TRUE(bob->expect("<ann> hello there\r\n"));
}

TEST_F(QelSimConversation, TellAskAndReply) {
    ann->sendLine("tell bob are you there?");
    EXPECT_TRUE(ann->expect("<Qel> You tell bob: are you there?\r\n"));
    EXPECT_TRUE(bob->expect("<Qel> ann tells you: are you there?\r\n"));
    // reply takes no login: it goes to ann because her tell was the last private line bob
    // received.
    bob->sendLine("reply yes I am");
    EXPECT_TRUE(bob->expect("<Qel> You reply to ann: yes I am\r\n"));
    EXPECT_TRUE(ann->expect("<Qel> bob replies: yes I am\r\n"));
    // The login is matched without case, and the answer shows bob's own spelling.
    ann->sendLine("ask BOB coffee?");
    EXPECT_TRUE(ann->expect("<Qel> You ask bob: coffee?\r\n"));
    EXPECT_TRUE(bob->expect("<Qel> ann asks you: coffee?\r\n"));
    // Nobody sent ann a tell or an ask, but her exchange with bob is enough to give her a reply
    // target.
    ann->sendLine("reply nobody told me anything");
    EXPECT_TRUE(ann->expect("<Qel> You reply to bob: nobody told me anything\r\n"));
    EXPECT_TRUE(bob->expect("<Qel> ann replies: nobody told me anything\r\n"));
}

TEST_F(QelSimConversation, PrivateCommandMistakes) {
    ann->sendLine("tell zed hi");
    EXPECT_TRUE(ann->expect("<Qel> Nobody called zed is here.\r\n"));
    // A known login without text gets the usage line, not an empty message to bob.
    ann->sendLine("tell bob");
    EXPECT_TRUE(ann->expect("<Qel> Usage: tell LOGIN text\r\n"));
    // A fresh client is needed here: carol has had no private exchange, so reply has no target.
    auto carol = third("carol");
    carol->sendLine("reply hi");
    EXPECT_TRUE(carol->expect("<Qel> Nobody to reply to.\r\n"));
    EXPECT_TRUE(bob->expectNothingElse());
}

TEST_F(QelSimConversation, EmoteAndBeep) {
    ann->sendLine("emote waves at everyone");
    EXPECT_TRUE(ann->expect("<Qel> * ann waves at everyone\r\n"));
    EXPECT_TRUE(bob->expect("<Qel> * ann waves at everyone\r\n"));
    ann->sendLine("beep bob");
    EXPECT_TRUE(ann->expect("<Qel> You beep bob.\r\n"));
    // The BEL byte is in bob's copy alone; ann's confirmation is plain text.
    EXPECT_TRUE(bob->expect("<Qel> ann beeps you\x07\r\n"));
}

TEST_F(QelSimConversation, AwayStampsEveryLineUntilBack) {
    bob->sendLine("set away on");
    ASSERT_TRUE(bob->expect("<Qel> You are away\r\n"));
    ASSERT_TRUE(ann->expect("<Qel> bob is away\r\n"));
    ann->sendLine("anyone?");
    ASSERT_TRUE(ann->expect("<ann> anyone?\r\n"));
    ann->sendLine("tell bob ping");
    ASSERT_TRUE(ann->expect("<Qel> You tell bob: ping\r\n"));
    // Both lines reached bob while he was away, so each starts with its own stamp; expectStamped()
    // removes the stamp and compares the rest exactly.
    EXPECT_TRUE(bob->expectStamped("<ann> anyone?\r\n"));
    EXPECT_TRUE(bob->expectStamped("<Qel> ann tells you: ping\r\n"));
    bob->sendLine("emote yawns");
    // Speaking does not end the away state: bob's own emote comes back stamped, while ann, who is
    // not away, gets it without a stamp.
    EXPECT_TRUE(bob->expectStamped("<Qel> * bob yawns\r\n"));
    EXPECT_TRUE(ann->expect("<Qel> * bob yawns\r\n"));
    bob->sendLine("set away off");
    EXPECT_TRUE(bob->expect("<Qel> You are back\r\n")); // no stamp: the client compares it whole
    EXPECT_TRUE(ann->expect("<Qel> bob is back\r\n"));
    ann->sendLine("welcome back");
    EXPECT_TRUE(bob->expect("<ann> welcome back\r\n"));
}

TEST_F(QelSimConversation, ChannelsAndTopics) {
    ann->sendLine("join Cafe");
    // A new channel has an empty topic, which leaves a space right before the CR LF.
    ASSERT_TRUE(ann->expect("<Qel> You join channel Cafe\r\n<Qel> Cafe topic : \r\n"));
    ASSERT_TRUE(bob->expect("<Qel> ann joined channel Cafe\r\n"));
    ann->sendLine("topic Coffee and cake");
    ASSERT_TRUE(ann->expect("<Qel> You set channel Cafe topic to Coffee and cake\r\n"));
    // ann is in Cafe by now and must not get this line. Her next expect() proves it, since the
    // line would otherwise stand in front of bob's arrival there.
    bob->sendLine("only the hall hears this");
    ASSERT_TRUE(bob->expect("<bob> only the hall hears this\r\n"));
    bob->sendLine("join cafe"); // the channel keeps the spelling it was made with
    ASSERT_TRUE(
        bob->expect("<Qel> You join channel Cafe\r\n<Qel> Cafe topic : Coffee and cake\r\n"));
    ASSERT_TRUE(ann->expect("<Qel> bob joined channel Cafe\r\n"));
    bob->sendLine("topic Tea");
    ASSERT_TRUE(bob->expect("<Qel> You set channel Cafe topic to Tea\r\n"));
    ASSERT_TRUE(ann->expect("<Qel> bob set channel Cafe topic to Tea\r\n"));
    ann->sendLine("leave");
    // Leaving a channel leads back to the Hall, whose topic was not touched by the two topics set
    // in Cafe.
    ASSERT_TRUE(ann->expect("<Qel> You leave channel Cafe\r\n<Qel> Hall topic : Test topic\r\n"));
    ASSERT_TRUE(bob->expect("<Qel> ann left channel Cafe\r\n"));
    ann->sendLine("leave");
    ASSERT_TRUE(ann->expect("<Qel> You are already in the Hall.\r\n"));
    // The hyphen is neither a letter nor a digit. The refusal moves nobody: the next command still
    // reports the Hall.
    ann->sendLine("join bad-name");
    ASSERT_TRUE(ann->expect("<Qel> Channel names are 1 to 8 letters and digits.\r\n"));
    // Without text, topic reports the current topic and does not clear it.
    ann->sendLine("topic");
    ASSERT_TRUE(ann->expect("<Qel> Hall topic : Test topic\r\n"));
    EXPECT_TRUE(bob->expectNothingElse());
}

TEST_F(QelSimConversation, HideShowAndClearScreen) {
    ann->sendLine("hide");
    EXPECT_TRUE(ann->expect("<Qel> You fade into the shadows\r\n"));
    EXPECT_TRUE(bob->expect("<Qel> ann fades into the shadows\r\n"));
    ann->sendLine("join Secret"); // a hidden user moves unannounced
    EXPECT_TRUE(ann->expect("<Qel> You join channel Secret\r\n<Qel> Secret topic : \r\n"));
    ann->sendLine("show");
    EXPECT_TRUE(ann->expect("<Qel> You appear from the shadows\r\n"));
    // This being bob's next line shows that the join above was silent. It also reaches him across
    // channels: ann is in Secret, bob in the Hall.
    EXPECT_TRUE(bob->expect("<Qel> ann appears from the shadows\r\n"));
    ann->sendLine("cls");
    // ESC [2J erases the terminal screen and ESC [0;0H moves the cursor to its top left corner.
    EXPECT_TRUE(ann->expect("\x1b[2J\x1b[0;0H\r\n"));
    EXPECT_TRUE(bob->expectNothingElse());
}

TEST_F(QelSimConversation, FingerTellsAboutAUser) {
    bob->sendLine("set client Ivok " IVOK_VERSION);
    bob->sendLine("set away on");
    // The server handles bob's lines in order, so once ann sees this one his client name has been
    // stored too, and finger can report it.
    ASSERT_TRUE(ann->expect("<Qel> bob is away\r\n"));
    ann->sendLine("finger Bob");
    EXPECT_TRUE(ann->expect("<Qel> bob: group guest, channel Hall\r\n"));
    // The idle time depends on how fast the test runs, so the check skips over it and compares
    // only the text on both sides.
    ASSERT_TRUE(ann->skipPast("<Qel> bob: on for 0:00, idle "));
    ASSERT_TRUE(ann->skipPast(", away\r\n"));
    EXPECT_TRUE(ann->expect("<Qel> bob: from 127.0.0.1, client Ivok " IVOK_VERSION "\r\n"));
}

TEST_F(QelSimConversation, ChcryptGarblesTalkForTheRequesterOnly) {
    ann->sendLine("chcrypt bob -4");
    ASSERT_TRUE(ann->expect("<Qel> Crypt of bob set to shuffle.\r\n"));
    bob->sendLine("Hello world");
    // Each word keeps its first and last letter while the inner ones change places: in Hello "ell"
    // becomes "lle", in world "orl" becomes "lro".
    EXPECT_TRUE(ann->expect("<bob> Hlleo wlrod\r\n"));
    EXPECT_TRUE(bob->expect("<bob> Hello world\r\n"));
    // Setting -1 does not mean plain text: ann stops getting bob's talk altogether. Plain text is
    // 0.
    ann->sendLine("chcrypt bob -1");
    ASSERT_TRUE(ann->expect("<Qel> Crypt of bob set to none.\r\n"));
    bob->sendLine("unseen");
    // Waiting for bob's echo makes sure the server has handled his line before ann's probe goes
    // out. The two use separate sockets, so without this the probe could be answered first and
    // prove nothing.
    EXPECT_TRUE(bob->expect("<bob> unseen\r\n"));
    EXPECT_TRUE(ann->expectNothingElse());
    ann->sendLine("chcrypt bob 0");
    ASSERT_TRUE(ann->expect("<Qel> Crypt of bob set to normal.\r\n"));
    bob->sendLine("plain again");
    EXPECT_TRUE(ann->expect("<bob> plain again\r\n"));
    ann->sendLine("chcrypt bob -9");
    EXPECT_TRUE(ann->expect("<Qel> Usage: chcrypt LOGIN N (N from 0 to -6)\r\n"));
}

TEST_F(QelSimConversation, KickClosesTheVictimAndTellsEveryone) {
    auto carol = third("carol");
    ann->sendLine("kick bob");
    EXPECT_TRUE(bob->expect("<Qel> You are kicked out by ann\r\n"));
    EXPECT_TRUE(bob->waitClosed());
    EXPECT_TRUE(ann->expect("<Qel> You kick bob out\r\n"));
    EXPECT_TRUE(carol->expect("<Qel> bob is kicked out by ann\r\n"));
    ann->sendLine("kick ann");
    EXPECT_TRUE(ann->expect("<Qel> You cannot kick yourself.\r\n"));
    // The kicked connection's close is not announced a second time.
    EXPECT_TRUE(carol->expectNothingElse());
}

TEST_F(QelSimConversation, QuitAndDroppedConnection) {
    auto carol = third("carol");
    bob->sendLine("quit");
    EXPECT_TRUE(bob->waitClosed());
    EXPECT_TRUE(ann->expect("<Qel> bob leaves the room.\r\n"));
    EXPECT_TRUE(carol->expect("<Qel> bob leaves the room.\r\n"));
    // abort() drops the socket without a quit, so the others read "disconnects" and not "leaves
    // the room".
    carol->socket().abort();
    EXPECT_TRUE(ann->expect("<Qel> carol disconnects\r\n"));
    EXPECT_TRUE(ann->expectNothingElse());
}

TEST_F(QelSimConversation, TypedBytesAreMadeSafeAndIacDoubled) {
    ann->send("a\x1b[2Jb\x07 caf\xff\xff!\r\n"); // IAC IAC is one 0xFF byte typed
    // ESC and BEL are removed, but the "[2J" after ESC is printable and stays. The single 0xFF
    // goes out doubled again, because a telnet client takes a lone one as the start of a command.
    EXPECT_TRUE(bob->expect("<ann> a[2Jb caf\xff\xff!\r\n"));
    ann->send("\r\n\n   \r\n"); // keepalives: nothing is said
    EXPECT_TRUE(bob->expectNothingElse());
}

TEST_F(QelSimConversation, CommandWordsIgnoreCase) {
    ann->sendLine("EMOTE nods");
    EXPECT_TRUE(bob->expect("<Qel> * ann nods\r\n"));
    // The arguments ignore case as well as the command word.
    ann->sendLine("Set Away On");
    EXPECT_TRUE(bob->expect("<Qel> ann is away\r\n"));
}

} // namespace
} // namespace qelsim::test
