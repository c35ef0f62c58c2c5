// SPDX-License-Identifier: GPL-2.0-or-later
// Scripted users: repeatable in the deterministic mode, and lively towards the people present.

#include "roster.h"
#include "sim_test_support.h"
#include "version.h"

namespace qelsim::test {
namespace {

// Runs a server with a few scripted bots, connects a client as demo and judges the bots by what
// that client receives. In the deterministic mode the bots move when a person talks or when step()
// is called, while commands leave them still, so a test decides how far they go and a seed fixes
// the outcome. One test turns that mode off and waits for the bots to act on their own.
const char* const kScript[] = {
    "hello everyone", "who all",      "tell Alice hi",  "emote smiles", "set away on",
    "anyone here?",   "set away off", "join Cafe",      "topic Tea",    "leave",
    "finger Bruno",   "what a day",   "who all",        "hide",         "show",
    "ask Chloe why?", "reply thanks", "lovely weather", "beep Dmitri",  "who all",
};

// Logs in as demo, types the script (each line of talk lets one bot act) and returns every byte
// received until the server closes after "quit".
QByteArray runScript(std::uint32_t seed, int repeat = 3) {
    ServerConfig config = testConfig();
    config.bots = 4;
    config.seed = seed;
    auto server = startServer(std::move(config));
    TestClient demo(server->port());
    for (int r = 0; r < repeat; ++r) {
        // Login and password go out once, ahead of the first round. With the default repeat the
        // session is 2 + 3 * 20 + 1 = 63 lines, sent without waiting for answers.
        if (r == 0) {
            demo.sendLine("demo");
            demo.sendLine("pw");
        }
        for (const char* line : kScript) {
            demo.sendLine(line);
        }
    }
    demo.sendLine("quit");
    // The bytes are complete only once the server has closed the connection; reading them earlier
    // could cut the end off.
    EXPECT_TRUE(demo.waitClosed());
    return demo.received();
}

TEST(QelSimBots, SameSeedGivesTheSameBytes) {
    const QByteArray first = runScript(5);
    const QByteArray second = runScript(5);
    // Without a minimum size, two empty or broken-off runs would also count as equal.
    EXPECT_GT(first.size(), 2000);
    EXPECT_EQ(first, second);
    // Another seed must change the output, or the equality above would hold even if the seed were
    // ignored.
    EXPECT_NE(first, runScript(6));
}

TEST(QelSimBots, BotsGreetMentionAndTellTheNewcomer) {
    ServerConfig config = testConfig();
    config.bots = 3;
    config.seed = 9;
    auto server = startServer(std::move(config));
    const auto names = server->bots().names();
    // Stops the test here if a bot is missing, because names[1] is read further down.
    ASSERT_EQ(names.size(), 3u);
    TestClient demo(server->port());
    ASSERT_TRUE(demo.logIn("demo", "pw"));
    demo.sendLine("hi");
    ASSERT_TRUE(demo.expect("<demo> hi\r\n"));
    // The text starts at the ">" that ends the speaker's name, so whichever bot greets will match.
    ASSERT_TRUE(demo.skipPast("> Hello demo, welcome to the room!\r\n"));
    demo.sendLine("hi again");
    ASSERT_TRUE(demo.skipPast(" tells you: Welcome! Type help to see what you can do.\r\n"));
    demo.sendLine(QByteArray("tell ") + names[1].c_str() + " how are you?");
    // The tell is a command and gives the bots no turn; this line of talk does, and the reply can
    // follow.
    demo.sendLine("waiting for an answer");
    ASSERT_TRUE(demo.skipPast(QByteArray("<Qel> ") + names[1].c_str() + " replies: "));
}

TEST(QelSimBots, CommandsLeaveDeterministicBotsStill) {
    ServerConfig config = testConfig();
    config.bots = 3;
    auto server = startServer(std::move(config));
    TestClient demo(server->port());
    ASSERT_TRUE(demo.logIn("demo", "pw"));
    // What IVOK sends after the welcome line: the table must come next, with nothing before it.
    demo.send("set client Ivok " IVOK_VERSION "\r\nwho all\r\n");
    EXPECT_TRUE(demo.expect(
        QByteArray(ivok::kWhoTableHeader.data(), qsizetype(ivok::kWhoTableHeader.size())) +
        "\r\n"));
    // Three bots and demo make four users.
    ASSERT_TRUE(demo.skipPast("<Qel> There are 4 users.\r\n"));
    EXPECT_TRUE(demo.expectNothingElse());
}

TEST(QelSimBots, OverManyStepsBotsDoEverythingTheyKnow) {
    ServerConfig config = testConfig();
    config.bots = 4;
    config.seed = 1;
    auto server = startServer(std::move(config));
    TestClient demo(server->port());
    ASSERT_TRUE(demo.logIn("demo", "pw"));
    for (int i = 0; i < 300; ++i) {
        demo.sendLine("line " + QByteArray::number(i));
    }
    // The echo of the last line shows that the server has worked through all 300, so the copy
    // taken next covers the whole run.
    ASSERT_TRUE(waitUntil([&] { return demo.received().contains("<demo> line 299\r\n"); }));
    const QByteArray seen = demo.received();
    for (const char* deed :
         {" comes in !\r\n", " is away\r\n", " is back\r\n", " joined channel ", " left channel ",
          "<Qel> * ", " tells you: ", " leaves the room.\r\n", " beeps you\x07\r\n"}) {
        EXPECT_TRUE(seen.contains(deed)) << deed;
    }
    int mentions = 0;
    for (const QByteArray& line : seen.split('\n')) {
        // Counts public lines by bots that name demo: the line opens with a speaker in angle
        // brackets who is neither Qel nor demo. A greeting such as "> Hello demo, welcome to the
        // room!" after a bot's name is one.
        if (line.startsWith('<') && !line.startsWith("<Qel>") && !line.startsWith("<demo>") &&
            line.contains("demo")) {
            ++mentions;
        }
    }
    EXPECT_GE(mentions, 3);
}

TEST(QelSimBots, TimedBotsActOnTheirOwn) {
    ServerConfig config = testConfig();
    config.deterministic = false;
    config.bots = 2;
    auto server = startServer(std::move(config));
    TestClient demo(server->port());
    ASSERT_TRUE(demo.logIn("demo", "pw"));
    // demo has said nothing since logging in, so no line of talk can have prompted this greeting.
    EXPECT_TRUE(demo.skipPast("> Hello demo, welcome to the room!\r\n"));
    EXPECT_TRUE(demo.skipPast(" tells you: Welcome! Type help to see what you can do.\r\n"));
}

TEST(QelSimBots, ABotCanBeKickedAndComesBackLater) {
    ServerConfig config = testConfig();
    config.bots = 2;
    auto server = startServer(std::move(config));
    const std::string bot = server->bots().names().at(0);
    TestClient demo(server->port());
    ASSERT_TRUE(demo.logIn("demo", "pw"));
    demo.sendLine(QByteArray("kick ") + bot.c_str());
    ASSERT_TRUE(demo.skipPast(QByteArray("<Qel> You kick ") + bot.c_str() + " out\r\n"));
    EXPECT_FALSE(server->room().isPresent(bot));
    // Steps the bots directly, without any talk from demo, and ends as soon as the kicked bot is
    // back. The limit of 200 steps turns a bot that never returns into a failed check instead of
    // an endless loop.
    for (int i = 0; i < 200 && !server->room().isPresent(bot); ++i) {
        server->bots().step();
    }
    EXPECT_TRUE(server->room().isPresent(bot));
    EXPECT_TRUE(demo.skipPast(QByteArray("<Qel> ") + bot.c_str() + " comes in !\r\n"));
}

} // namespace
} // namespace qelsim::test
