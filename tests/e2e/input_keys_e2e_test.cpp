// SPDX-License-Identifier: GPL-2.0-or-later
// The keys of the main window with real key events against a scripted server: the bytes of
// Enter, the who key, the tell key and login completion in both completion modes, the history
// in both Up/Down modes, Escape, and the function keys.
#include "input_fixture.h"

#include "tray_icon.h"

#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <ostream>

namespace ivok::test {
namespace {

TEST_F(InputTest, EnterSendsTheInputLineByteForByte) {
    StartLoggedIn();
    struct Case {
        const char* Name;
        QString Typed;     // typed key by key
        QString Pasted;    // then pasted from the clipboard
        std::string Sent;  // what the server receives
        std::string Entry; // the history entry (empty: none)
    };
    const Case cases[] = {
        {"plain", "hello there", "", "hello there\r\n", "hello there"},
        {"empty", "", "", "\r\n", ""},
        {"three pasted lines", "", "one\r\ntwo\nthree", "one\r\ntwo\r\nthree\r\n",
         "one\x06two\x06three"},
        {"breaks at both ends of a paste", "", "\r\n  edges \r\n", "edges\r\n", "edges"},
        {"byte 255 doubled", QString("a") + QChar(0xFF) + "b", "",
         "a\xff\xff"
         "b\r\n",
         "a\xff"
         "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Server.Received.clear();
        const std::size_t entries = Form->Core()->InputHistory().Lines().size();
        Type(c.Typed);
        if (!c.Pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(c.Pasted);
            Key(Qt::Key_V, Qt::ControlModifier);
        }
        Key(Qt::Key_Return);
        ASSERT_TRUE(Server.WaitForReceived(c.Sent));
        EXPECT_EQ(SettledBytes(), c.Sent);
        EXPECT_EQ(Input(), "");
        EXPECT_TRUE(Form->Core()->FollowEnd());
        const std::vector<std::string>& history = Form->Core()->InputHistory().Lines();
        if (c.Entry.empty()) {
            EXPECT_EQ(history.size(), entries);
        } else {
            ASSERT_EQ(history.size(), entries + 1);
            EXPECT_EQ(history.back(), c.Entry);
        }
    }
}

TEST_F(InputTest, PastedTextLosesOnlyItsFirstTab) {
    StartLoggedIn();
    QGuiApplication::clipboard()->setText("first\tsecond\tthird");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Input(), "firstsecond\tthird");
    // Any key lowers the follow-end mark.
    Key(Qt::Key_Shift);
    EXPECT_FALSE(Form->Core()->FollowEnd());
}

TEST_F(InputTest, TheWhoKeyAsksOnceUntilTheTableArrives) {
    StartLoggedIn();
    Key(Qt::Key_F5);
    Key(Qt::Key_F5);
    ASSERT_TRUE(Server.WaitForReceived("who all\r\n"));
    EXPECT_EQ(SettledBytes(), "who all\r\n");
    EXPECT_TRUE(Form->Core()->WhoKeyMark());
    // Once the table is read the key asks again, and the boot command is not sent again.
    Server.Send(WhoTable({"bob", "Anna", "ann"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->Core()->WhoTableExpected(); }, 10000));
    Server.Received.clear();
    Key(Qt::Key_F5);
    ASSERT_TRUE(Server.WaitForReceived("who all\r\n"));
    EXPECT_EQ(SettledBytes(), "who all\r\n");
}

// "GNet mode": "²" completes, Tab tells. "FreeQel mode": the other way round.
struct ModeCase {
    const char* Name;
    const char* Setting;
    bool TabCompletes;
    friend void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.Name; }
};
const ModeCase kModes[] = {{"GNet", "CompletionMode=1\r\n", false},
                           {"FreeQel", "CompletionMode=2\r\n", true}};

class ModeTest : public InputTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    void Start() { StartLoggedIn(std::string("UseESC=no\r\n") + GetParam().Setting); }
    void CompletionKey() { GetParam().TabCompletes ? Key(Qt::Key_Tab) : SquareKey(); }
    void TellKey() { GetParam().TabCompletes ? SquareKey() : Key(Qt::Key_Tab); }
};

TEST_P(ModeTest, TheTellKeyStartsATellToTheLastPartner) {
    Start();
    // No partner yet.
    Type("draft");
    TellKey();
    EXPECT_EQ(Input(), "tell ");
    EXPECT_EQ(Caret(), 5);
    ServerLines("<Qel> bob tells you: psst\r\n", "<Qel> bob tells you: psst");
    // From the text window too: Tab moves no focus there either.
    FindTextIn(*Form)->setFocus();
    TellKey();
    EXPECT_EQ(Input(), "tell bob ");
    EXPECT_TRUE(FindTextIn(*Form)->hasFocus());
    FindTextSend(*Form)->setFocus();
    Type("hi");
    Key(Qt::Key_Return);
    ASSERT_TRUE(Server.WaitForReceived("tell bob hi\r\n"));
    EXPECT_EQ(SettledBytes(), "tell bob hi\r\n");
}

TEST_P(ModeTest, CompletionCyclesThroughMatchingLoginsSortedWithoutCase) {
    Start();
    Type("say an");
    const QString expected[] = {"say ann", "say Anna", "say ann"};
    for (const QString& text : expected) {
        CompletionKey();
        EXPECT_EQ(Input(), text);
        EXPECT_EQ(Caret(), text.size());
    }
    // Any other key ends the cycle: the next press searches again from "ann".
    Type(" ");
    Key(Qt::Key_Backspace);
    CompletionKey();
    EXPECT_EQ(Input(), "say ann");

    // An empty word goes through every login; text after the caret stays.
    Key(Qt::Key_Escape);
    Type(" to you");
    Key(Qt::Key_Home);
    const QString all[] = {"ann to you", "Anna to you", "bob to you", "ann to you"};
    for (const QString& text : all) {
        CompletionKey();
        EXPECT_EQ(Input(), text);
        EXPECT_EQ(Caret(), text.indexOf(' '));
    }
    // A word that begins no login: the text stays, the key's own character does not.
    Key(Qt::Key_End);
    Type(" zz");
    CompletionKey();
    EXPECT_EQ(Input(), "ann to you zz");
    EXPECT_EQ(SettledBytes(), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.Name); });

struct UpDownCase {
    const char* Name;
    const char* Setting;
    Qt::KeyboardModifiers Browse; // the modifiers that walk the history
    Qt::KeyboardModifiers Scroll; // the modifiers that scroll the text window
    friend void PrintTo(const UpDownCase& c, std::ostream* out) { *out << c.Name; }
};
const UpDownCase kUpDownModes[] = {{"Mode1", "UDMode=1\r\n", Qt::NoModifier, Qt::ControlModifier},
                                   {"Mode2", "UDMode=2\r\n", Qt::ControlModifier, Qt::NoModifier}};

class UpDownTest : public InputTest, public ::testing::WithParamInterface<UpDownCase> {};

TEST_P(UpDownTest, HistoryStopsAtBothEndsAndGivesBackTheUnsentLine) {
    const UpDownCase& c = GetParam();
    StartLoggedIn(std::string("UseESC=no\r\n") + c.Setting);
    SendLine("first", "first\r\n");
    SendLine("second", "second\r\n");
    Server.Received.clear();
    Type("draft");
    const auto up = [&] { Key(Qt::Key_Up, c.Browse); };
    const auto down = [&] { Key(Qt::Key_Down, c.Browse); };
    up();
    EXPECT_EQ(Input(), "second");
    up();
    EXPECT_EQ(Input(), "first");
    up(); // beyond the oldest: stays
    EXPECT_EQ(Input(), "first");
    EXPECT_EQ(Caret(), 5);
    down();
    EXPECT_EQ(Input(), "second");
    down();
    EXPECT_EQ(Input(), "draft");
    down(); // beyond the newest: stays
    EXPECT_EQ(Input(), "draft");
    // The other modifiers scroll the text window and leave the input line alone.
    Key(Qt::Key_Up, c.Scroll);
    EXPECT_EQ(Input(), "draft");
    Key(Qt::Key_Down, c.Scroll);
    EXPECT_EQ(Input(), "draft");
    EXPECT_EQ(SettledBytes(), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, UpDownTest, ::testing::ValuesIn(kUpDownModes),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InputTest, EscapeWithoutUseEscEmptiesTheInputLine) {
    StartLoggedIn("UseESC=no\r\n");
    Type("half a thought");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Input(), "");
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Form->isMinimized());
    EXPECT_EQ(SettledBytes(), "");
}

TEST_F(InputTest, EscapeWithUseEscGoesAwayAndLeavesTheWindowReachable) {
    StartLoggedIn("UseESC=yes\r\n");
    Type("kept");
    Key(Qt::Key_Escape);
    ASSERT_TRUE(Server.WaitForReceived("set away on\r\n"));
    EXPECT_EQ(SettledBytes(), "set away on\r\n");
    EXPECT_EQ(Input(), "kept");
    if (TTrayIcon::Available()) {
        EXPECT_FALSE(Form->isVisible());
    } else {
        // No notification area to come back from: minimised, not hidden.
        EXPECT_TRUE(Form->isVisible());
        EXPECT_TRUE(Form->isMinimized());
    }
}

TEST_F(InputTest, FunctionKeysSwitchTheirWindowsAndPanels) {
    StartLoggedIn("UseESC=no\r\nLoginWin=yes\r\nAwayWin=yes\r\nMoveAllWin=no\r\n");
    // F1: the options dialog (answered here by the hook), then the layout.
    int optionsRuns = 0;
    Form->RunOptionsDialog = [&](TOptionsHandOver&) {
        ++optionsRuns;
        return false;
    };
    Key(Qt::Key_F1);
    EXPECT_EQ(optionsRuns, 1);
    // F9: the lock panel and MoveAllWin.
    Key(Qt::Key_F9);
    EXPECT_EQ(FindStatusBar(*Form)->Panel(kPanelLock), "Lock");
    EXPECT_TRUE(Form->Core()->MainParam().MoveAllWin);
    Key(Qt::Key_F9);
    EXPECT_EQ(FindStatusBar(*Form)->Panel(kPanelLock), "Unlock");
    EXPECT_FALSE(Form->Core()->MainParam().MoveAllWin);
    // F2: the users window and LoginWin.
    ASSERT_TRUE(FindUsersList(*Form)->isVisible());
    Key(Qt::Key_F2);
    EXPECT_FALSE(FindUsersList(*Form)->isVisible());
    EXPECT_FALSE(Form->Core()->MainParam().LoginWin);
    Key(Qt::Key_F2);
    EXPECT_TRUE(FindUsersList(*Form)->isVisible());
    EXPECT_TRUE(Form->Core()->MainParam().LoginWin);
    EXPECT_EQ(FindUsersList(*Form)->count(), 3);
    // F3: the away window; F6 empties it.
    Away->AppendLine("12:00:00 <Qel> bob tells you: hi");
    Away->hide();
    Key(Qt::Key_F3);
    EXPECT_TRUE(Away->isVisible());
    Key(Qt::Key_F6);
    EXPECT_TRUE(Away->Lines().isEmpty());
    Key(Qt::Key_F3);
    EXPECT_FALSE(Away->isVisible());
    EXPECT_EQ(SettledBytes(), "");
}

TEST_F(InputTest, F11ReloadsTheStyleAndItsButtons) {
    StartLoggedIn();
    EXPECT_TRUE(FindSpeedButtons(*Form).empty());
    // The style is edited in the settings file while the client runs.
    QFile file(Dir->File("SETTINGS.OCF"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Buttons=yes\r\nButton1=Who,who all\r\nButton2=Hi,say hi\r\n");
    file.close();
    Key(Qt::Key_F11);
    ASSERT_EQ(FindSpeedButtons(*Form).size(), 2u);
    EXPECT_EQ(FindSpeedButtons(*Form)[1]->text(), "Hi");
    EXPECT_TRUE(FindSpeedButtons(*Form)[1]->isVisible());
    EXPECT_EQ(SettledBytes(), "");
}

TEST_F(InputTest, F11AppliesTheWholeStyleItsBackgroundAndFaceToo) {
    StartLoggedIn();
    QString other;
    for (const QString& family : QFontDatabase::families()) {
        if (family != FindTextIn(*Form)->FontFamily() && family.toLatin1() == family.toUtf8()) {
            other = family;
            break;
        }
    }
    ASSERT_FALSE(other.isEmpty());
    // The style is edited in the settings file while the client runs.
    std::string text = Dir->ReadFile(QStringLiteral("SETTINGS.OCF"));
    const auto replace = [&text](const std::string& from, const std::string& to) {
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
    };
    replace("Background=0xEEFFEE,", "Background=0x112233,");
    replace("Font=Terminal", "Font=" + other.toStdString());
    QFile file(Dir->File("SETTINGS.OCF"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    Key(Qt::Key_F11);
    EXPECT_EQ(FindTextIn(*Form)->Background(), QColor(0x33, 0x22, 0x11));
    EXPECT_EQ(FindTextIn(*Form)->FontFamily(), other);
    EXPECT_EQ(SettledBytes(), "");
}

TEST_F(InputTest, F8AsksBeforeItQuitsAndReconnects) {
    StartLoggedIn();
    Answerer.ThenBox(QMessageBox::Cancel);
    Key(Qt::Key_F8);
    ASSERT_EQ(Answerer.Boxes().size(), 1u);
    EXPECT_EQ(Answerer.Boxes()[0].Title, "IVOK Message :");
    EXPECT_EQ(Answerer.Boxes()[0].Text, " Quit and reconnect ?  ");
    EXPECT_EQ(SettledBytes(), "");
    Answerer.ThenBox(QMessageBox::Ok);
    Key(Qt::Key_F8);
    ASSERT_TRUE(Server.WaitForReceived("quit\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Server.Connections == 2; }, 10000));
}

TEST_F(InputTest, TheWheelScrollsThreeLinesAndSnapsToTheEndNearTheBottom) {
    StartLoggedIn();
    std::string burst;
    for (int i = 0; i < 200; ++i) {
        burst += "<bob> line " + std::to_string(i) + "\r\n";
    }
    ServerLines(burst, "<bob> line 199");
    ServerLines("<bob> and one more\r\n", "<bob> and one more");
    QScrollBar* bar = FindTextIn(*Form)->verticalScrollBar();
    ASSERT_EQ(bar->value(), bar->maximum());
    const auto wheel = [&](int delta) {
        const QPoint at = FindTextIn(*Form)->viewport()->rect().center();
        QWheelEvent event(at, FindTextIn(*Form)->viewport()->mapToGlobal(at), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(FindTextIn(*Form)->viewport(), &event);
    };
    const int bottom = bar->maximum();
    wheel(120);
    EXPECT_EQ(bar->value(), bottom - 3 * bar->singleStep());
    wheel(120);
    wheel(120);
    EXPECT_EQ(bar->value(), bottom - 9 * bar->singleStep());
    wheel(-120); // well above the bottom: three lines only
    EXPECT_EQ(bar->value(), bottom - 6 * bar->singleStep());
    // Ctrl+Home and Ctrl+End.
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bottom);
    EXPECT_EQ(FindTextIn(*Form)->Bottom().Row(), bottom);
    // Within one line of the remembered bottom a turn down lands on the end.
    bar->setValue(FindTextIn(*Form)->Bottom().Row() - 1);
    wheel(-1);
    EXPECT_EQ(bar->value(), bottom);
    // Page Up, then Page Down back to the end.
    Key(Qt::Key_PageUp);
    EXPECT_NEAR(bar->value(), bottom - bar->pageStep(), 1); // the editor keeps a line in view
    Key(Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bottom);
}

TEST_F(InputTest, ABurstCutShortByTheServerIsShownToTheLastLine) {
    // Long bursts are read over several events so that keys get through; the disconnection
    // still comes after the last line.
    StartLoggedIn();
    std::string burst;
    for (int i = 0; i < 40000; ++i) {
        burst += "<bob> burst line " + std::to_string(i) + " of ordinary talk\r\n";
    }
    Server.Send(burst + "<bob> the very last line\r\n");
    Server.CloseClient();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return FindStatusBar(*Form)->Panel(kPanelState) == "State : Disconnect"; }, 10000));
    std::vector<std::string> lines = WindowLines(*Form);
    ASSERT_GE(lines.size(), 2u);
    // The window's own word of the close comes after the server's last line.
    EXPECT_EQ(lines.back(), "The server closed the connection");
    lines.pop_back();
    EXPECT_EQ(lines.back(), "<bob> the very last line");
    // Nothing is lost (a line may be shown in two parts where a full read cut it).
    const auto squeezed = [](std::string text) {
        std::erase_if(text, [](char c) { return c == ' ' || c == '\r' || c == '\n'; });
        return text;
    };
    const auto first = std::find(lines.begin(), lines.end(), "<bob> burst line 0 of ordinary talk");
    ASSERT_NE(first, lines.end());
    std::string shown;
    for (auto line = first; line != lines.end(); ++line) {
        shown += *line;
    }
    const std::string sent = squeezed(burst + "<bob> the very last line");
    EXPECT_TRUE(squeezed(shown) == sent) << "shown " << shown.size() << " of " << burst.size();
}

} // namespace
} // namespace ivok::test
