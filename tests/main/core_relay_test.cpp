// SPDX-License-Identifier: GPL-2.0-or-later
// The core's handling of received text on the reading thread: the window is handed the lines in
// the order they came, on its own thread; the lines it drops reach the log in order; a question
// waits for the window and its answer leaves in order; a close forgets what was read after it;
// and whatever the window asks of the core sees everything the reading thread did before.
#include "core_relay.h"
#include "fakes.h"
#include "version.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <utility>

namespace ivok::test {
namespace {

using Texts = std::vector<std::string>;

// The fake window, noting which threads called it.
class ThreadView : public FakeView {
public:
    std::set<std::thread::id> Threads;
    // Runs once, while the window takes this line, as a message box's loop would.
    std::string LoopAt;
    std::function<void()> Loop;
    TDroppedLines AppendLine(std::string_view text, int category, const TFontParam& look,
                             bool noDisplay, bool followEnd) override {
        Threads.insert(std::this_thread::get_id());
        if (Loop && text == LoopAt) {
            std::exchange(Loop, nullptr)();
        }
        return FakeView::AppendLine(text, category, look, noDisplay, followEnd);
    }
    std::optional<std::string> AskPassword(const std::string& caption) override {
        Threads.insert(std::this_thread::get_id());
        return FakeView::AskPassword(caption);
    }
    void ShowUsers(const TUsersPane& pane) override {
        Threads.insert(std::this_thread::get_id());
        FakeView::ShowUsers(pane);
    }
};

class ThreadConnection : public FakeConnection {
public:
    std::set<std::thread::id> Threads;
    void Send(std::string_view bytes) override {
        Threads.insert(std::this_thread::get_id());
        FakeConnection::Send(bytes);
    }
};

// A core whose views and connection are the relay's, the fakes behind it.
class CoreRelayTest : public testing::Test {
protected:
    ThreadView View;
    ThreadConnection Conn;
    FakeStore Store;
    TTempFolder Temp{"ivok-relay"};
    QObject Window;
    TCoreRelay Relay{View, Conn, Window};
    ClientCore Core{Relay, Relay, Store, Temp.Path()};

    void SetUp() override {
        StoreHomeSession(Store, 0x112233, 0x445566);
        Relay.Attach(Core);
        Core.Clock = [](TDateTime& t) { t = {13, 5, 21, 7}; };
        Core.LoadSettings();
        Core.MainWindowShown(true);
        Core.RunSession("C_Home");
        Core.ClientSocketConnecting();
        Core.ClientSocketConnect();
        Conn.Sent.clear();
        Relay.StartReading();
    }
    void TearDown() override { Relay.StopReading(); }

    // The session started again with no stored password: the server's prompt asks the window.
    void ConnectWithoutPassword() {
        Store.Sessions["C_Home"].Password.clear();
        TCoreUse core = Relay.Use();
        core->RunSession("C_Home");
        core->ClientSocketConnecting();
        core->ClientSocketConnect();
    }

    // The window's thread goes on with its events until `done`.
    template <class F> bool Until(F done) {
        return QTest::qWaitFor([&] { return done(); }, 10000);
    }
    // Every read taken has been handled by the reading thread.
    bool ReadsHandled() { return Relay.ReadRoom() == TCoreRelay::kQueuedReadBytes; }
};

std::string Numbered(int from, int count) {
    std::string block;
    for (int i = from; i < from + count; ++i) {
        block += "<bob> line " + std::to_string(i) + "\r\n";
    }
    return block;
}

TEST_F(CoreRelayTest, LinesReachTheWindowInOrderOnItsThreadAndDroppedOnesTheLogInOrder) {
    Relay.TakeRead("<Qel> Welcome, ann!\r\n");
    // Some appends drop lines to make room, as a full window does.
    for (int i = 0; i < 30; ++i) {
        View.DropsToHandBack.push_back({});
    }
    View.DropsToHandBack.push_back({"old 1", "old 2"});
    View.DropsToHandBack.push_back({});
    View.DropsToHandBack.push_back({"old 3"});
    for (int read = 0; read < 40; ++read) {
        while (Relay.ReadRoom() == 0) {
            QCoreApplication::processEvents();
        }
        Relay.TakeRead(Numbered(read * 25, 25));
    }
    ASSERT_TRUE(Until([&] { return View.Lines.size() == 1001; }));

    Texts expected{"<Qel> Welcome, ann!"};
    for (int i = 0; i < 1000; ++i) {
        expected.push_back("<bob> line " + std::to_string(i));
    }
    EXPECT_EQ(View.Shown(), expected);
    EXPECT_EQ(View.Threads, std::set<std::thread::id>{std::this_thread::get_id()});
    TCoreUse core = Relay.Use();
    EXPECT_EQ(core->LogBuffer(), (Texts{"old 1", "old 2", "old 3"}));
}

TEST_F(CoreRelayTest, WhatArrivesWhileTheWindowIsInADialogsLoopIsShownAfterIt) {
    Relay.TakeRead("<Qel> Welcome, ann!\r\n");
    View.LoopAt = "<bob> line 0";
    View.Loop = [&] {
        // The window's thread is inside a loop of its own while more is read and handed over.
        for (int read = 1; read < 5; ++read) {
            Relay.TakeRead(Numbered(read * 10, 10));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return ReadsHandled(); }, 10000));
        QTest::qWait(50);
    };
    Relay.TakeRead(Numbered(0, 10));
    // Nothing but the window's events from now on: no use of the core brings it up to date.
    EXPECT_TRUE(Until([&] { return View.Lines.size() == 51; }));
    EXPECT_EQ(View.Shown().back(), "<bob> line 49");
}

TEST_F(CoreRelayTest, TheSocketIsReadAgainOnceTheWindowHandledWhatWaited) {
    int readsAsked = 0;
    Relay.ReadMore = [&] { ++readsAsked; };
    Relay.TakeRead("<Qel> Welcome, ann!\r\n");
    ConnectWithoutPassword();
    // The reading thread waits for the window's answer to a password prompt, and the window
    // has not looked yet: what is read meanwhile fills the queue.
    Relay.TakeRead("<Qel> Password:");
    for (int wait = 0; wait < 10000 && !ReadsHandled(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int read = 0; Relay.ReadRoom() > 0; ++read) {
        Relay.TakeRead(Numbered(read * 400, 400));
    }
    ASSERT_EQ(Relay.ReadRoom(), 0u);
    {
        // While the window holds the core (a dialog of its own), it reads and handles what it
        // reads itself: the reading thread, shut out, would never make room.
        TCoreUse core = Relay.Use();
        EXPECT_EQ(Relay.ReadRoom(), TCoreRelay::kQueuedReadBytes);
    }
    View.Passwords = {std::string("typed")};
    // A disconnection, say: the window handles everything taken, and the socket is read again.
    Relay.HandleQueuedReads();
    EXPECT_TRUE(Until([&] { return readsAsked > 0; }));
}

TEST_F(CoreRelayTest, AQuestionWaitsForTheWindowAndItsAnswerLeavesInOrder) {
    ConnectWithoutPassword();
    Conn.Sent.clear();
    View.Passwords = {std::string("typed")};
    Relay.TakeRead("<Qel> Login: ");
    Relay.TakeRead("<Qel> Password:");
    Relay.TakeRead("<Qel> Welcome, ann!\r\n");
    ASSERT_TRUE(Until([&] { return Conn.Sent.size() == 3; }));

    EXPECT_EQ(View.PasswordCaptions, Texts{"Your QEL Password :"});
    EXPECT_EQ(Conn.Sent,
              (Texts{"ann\r\n", "typed\r\n", "set client Ivok " IVOK_VERSION "\r\nwho all\r\n"}));
    const std::set<std::thread::id> window{std::this_thread::get_id()};
    EXPECT_EQ(View.Threads, window);
    EXPECT_EQ(Conn.Threads, window);
}

TEST_F(CoreRelayTest, TheWindowsUseOfTheCoreSeesAllTheReadingThreadDid) {
    Relay.Use()->UsersListShown(true);
    Relay.TakeRead("<Qel> Welcome, ann!\r\n");
    Relay.TakeRead(Numbered(0, 50) + WhoTable({{"bob"}}));
    // No event of the window's thread runs meanwhile: the reading thread's work waits for it.
    for (int wait = 0; wait < 10000 && !ReadsHandled(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ReadsHandled());
    {
        TCoreUse core = Relay.Use();
        const Texts shown = View.Shown();
        ASSERT_GE(shown.size(), 51u);
        EXPECT_EQ(shown[50], "<bob> line 49");
        ASSERT_EQ(core->Users().size(), 1u);
        EXPECT_EQ(View.Users.Rows.size(), 1u);
        // A line typed now leaves after what the reading thread sent.
        core->SendInputLine("hello");
    }
    ASSERT_GE(Conn.Sent.size(), 2u);
    EXPECT_EQ(Conn.Sent[Conn.Sent.size() - 2], "boot\r\n");
    EXPECT_EQ(Conn.Sent.back(), "hello\r\n");
}

TEST_F(CoreRelayTest, AClosedConnectionForgetsWhatWasReadAfterTheClose) {
    ConnectWithoutPassword();
    // No answer: Cancel closes the connection; what came after it is not the core's any more.
    Relay.TakeRead("<Qel> Password:");
    Relay.TakeRead("<bob> after the close\r\n");
    ASSERT_TRUE(Until([&] { return !View.PasswordCaptions.empty() && !Conn.IsOpen(); }));
    ASSERT_TRUE(Until([&] { return ReadsHandled(); }));
    QCoreApplication::processEvents();
    const Texts shown = View.Shown();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "<bob> after the close"), shown.end());
    EXPECT_FALSE(Relay.IsOpen());
}

} // namespace
} // namespace ivok::test
