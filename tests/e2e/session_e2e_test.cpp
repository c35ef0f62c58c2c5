// SPDX-License-Identifier: GPL-2.0-or-later
// TFormIVOK against a scripted chat server on 127.0.0.1: the automatic login byte for byte,
// the who table in the users list, the looks of lines, away and back, the kick, a refused
// connection, the log written at close, and the command buttons.
#include "away.h"
#include "ivok.h"
#include "name.h"
#include "select.h"
#include "support.h"
#include "tray_icon.h"
#include "version.h"

#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

const std::string kWontEcho = "\xff\xfc\x01";
// Hides the helper of the same name in ivok::test, so the call inside must be qualified: the bare
// name would find this function, which takes no arguments. The three rows differ on purpose. The
// users list later shows them as "ann01", "bob11" and "Cid00", and several tests rely on that
// order and on bob being the one marked *Away*.
std::string WhoTable() {
    return ivok::test::WhoTable(
        {{"ann", "Hall", "0s"}, {"bob", "Hall", "*Away*"}, {"Cid", "Cellar", "2m"}});
}

// A test calls Start first, which creates the window and shows it, and then LogIn if it needs a
// finished login. Tests about silence, an early close or a refused connection leave LogIn out and
// stop at the stage they check.
class SessionTest : public TWindowTest {
protected:
    // The settings go in by value, so a test can reuse or change its own copy. With useServerPort
    // false the port in the settings is used as it stands, which is how a test points the window
    // at a port where nobody listens.
    void Start(TSettingsText settings = {}, bool useServerPort = true) {
        if (useServerPort) {
            OpenSession(settings);
        } else {
            Open(settings.Build());
        }
        // The spy needs an existing form, and it is set up before show() so that a request to end
        // the program made during the start is counted too.
        Ended = std::make_unique<QSignalSpy>(Form.get(), &TFormIVOK::EndProgramRequested);
        Form->show();
    }

    // The whole automatic login; returns what the client sent.
    void LogIn() {
        // The script must match what the tests expect: BootCommand is the last line the client
        // sends in a login. ASSERT_TRUE leaves only this helper when it fails; the calling test is
        // marked as failed but runs on.
        TScriptedLogin login;
        login.AfterWelcome = "<Qel> Hall topic : rain\r\n";
        login.WhoTable = WhoTable();
        login.BootCommand = "say hello ann";
        ASSERT_TRUE(RunScriptedLogin(Server, login));
    }

    // Counts the requests to end the program since Start. A count of zero means that the window
    // stayed open after what the test did.
    std::unique_ptr<QSignalSpy> Ended;
};

TEST_F(SessionTest, AutomaticLoginSendsExactlyTheseBytes) {
    Start();
    // The whole text is compared, so an extra, repeated or reordered command fails as surely as a
    // missing one. The version is joined into the expected text by the preprocessor, so a new
    // version needs no change here.
    LogIn();
    EXPECT_EQ(SentBeforeBarrier(Server, *Form),
              "ann\r\nsecret\r\nset client Ivok " IVOK_VERSION "\r\nwho all\r\nsay hello ann\r\n");
    EXPECT_EQ(FindStatusBar(*Form)->Panel(0), "State : Connected");
    EXPECT_EQ(FindStatusBar(*Form)->Panel(1),
              QString("Server : 127.0.0.1 - Port : %1").arg(Server.Port()));
    EXPECT_EQ(FindStatusBar(*Form)->Panel(2), "Session : Test");
    EXPECT_TRUE(FindTextSend(*Form)->isEnabled());
    EXPECT_TRUE(FindTextIn(*Form)->isEnabled());
    // The password prompt is shown; the table's lines are not.
    const std::vector<std::string> lines = WindowLines(*Form);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<Qel> Welcome, ann!"), lines.end());
    for (const std::string& line : lines) {
        // These are pieces of the who table's heading. They are searched for inside each line, so
        // a heading shown with other text around it is caught as well.
        EXPECT_EQ(line.find("There are 3 users"), std::string::npos);
        EXPECT_EQ(line.find("Login    Group"), std::string::npos);
    }
    // No box was seen, so the login went through without a question to the user.
    EXPECT_TRUE(Answerer.Boxes().empty());
}

TEST_F(SessionTest, AnEmptyPasswordIsAskedForWithTheHashedPrompt) {
    TSettingsText settings;
    settings.Password = "";
    // The answer must be ready before Start, because showing the window begins the login that asks
    // for the password. The script below expects the same word, so the login passes only if the
    // typed answer is what gets sent.
    Answerer.Password = "typed";
    Start(settings);
    ASSERT_TRUE(Server.WaitForClient());
    TScriptedLogin login;
    login.Password = "typed";
    // Only the prompts are played, not the whole login, so the bytes received end after the
    // password line.
    ASSERT_TRUE(RunScript(Server, LoginPrompts(login)));
    EXPECT_EQ(Server.Received, "ann\r\ntyped\r\n");
    ASSERT_EQ(Answerer.PasswordCaptions.size(), 1u);
    EXPECT_EQ(Answerer.PasswordCaptions[0], "Your QEL Password :");
}

TEST_F(SessionTest, TheWhoTableFillsTheUsersList) {
    TSettingsText settings;
    settings.MainExtra = "LoginWin=yes\r\n";
    Start(settings);
    LogIn();
    // The table is worked into the list after its lines arrive, so the count is waited for before
    // the rows are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindUsersList(*Form)->count() == 3; }, 10000));
    EXPECT_EQ(FindUsersList(*Form)->Rows(), (QStringList{"ann01", "bob11", "Cid00"}));
    EXPECT_TRUE(FindUsersList(*Form)->isEnabled());
    EXPECT_TRUE(FindUsersList(*Form)->isVisible());
}

// The users list follows the roster while the window is shown; while it is hidden the list
// waits, and the first change after it is shown again brings every one.
TEST_F(SessionTest, AHiddenWindowsUsersListWaitsUntilItIsShownAgain) {
    TSettingsText settings;
    settings.MainExtra = "LoginWin=yes\r\n";
    Start(settings);
    LogIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindUsersList(*Form)->count() == 3; }, 10000));
    ServerLines("<Qel> dan comes in !\r\n", "<Qel> dan comes in !");
    // The counts tell the story: three from the table, and dan makes four. Eve comes in while the
    // window is hidden, so the list stays at four. Fay's arrival then brings both missing names at
    // once, which gives six.
    EXPECT_EQ(FindUsersList(*Form)->count(), 4);
    Form->hide();
    ServerLines("<Qel> eve comes in !\r\n", "<Qel> eve comes in !");
    EXPECT_EQ(FindUsersList(*Form)->count(), 4);
    Form->FormTaskIcon(); // shown again as from the tray: no new session
    // The showing is handled later through the event loop. Fay must not arrive before that is
    // done, or the list could still be treated as hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->TrayRestoring(); }, 10000));
    ServerLines("<Qel> fay comes in !\r\n", "<Qel> fay comes in !");
    EXPECT_EQ(FindUsersList(*Form)->count(), 6);
    EXPECT_EQ(Server.Connections, 1);
}

TEST_F(SessionTest, LinesAreShownInTheLookOfTheirCategory) {
    Start();
    LogIn();
    struct Case {
        std::string Line;
        QColor Colour;
        int Size;
        bool Bold, Italic;
    };
    // The first and third lines both start with <Qel>, yet the tell gets the Me look, so the
    // sender alone does not decide the category. The last line gets MyTalk because ann is the name
    // logged in. Each case has its own mix of colour, size and style, so no two can be confused.
    const Case cases[] = {
        {"<Qel> Someone comes in !", QColor(0, 0, 255), 9, true, false},   // Server
        {"<bob> hello all", QColor(0, 0, 0), 8, false, false},             // Default
        {"<Qel> bob tells you: psst", QColor(255, 0, 0), 10, false, true}, // Me
        {"<ann> my own words", QColor(0, 0x99, 0), 11, true, true},        // MyTalk
    };
    for (const Case& c : cases) {
        ServerLines(c.Line + "\r\n", c.Line);
        const TShownLook shown = LastLineShown();
        EXPECT_EQ(shown.Colour, c.Colour) << c.Line;
        EXPECT_EQ(shown.PointSize, c.Size) << c.Line;
        EXPECT_EQ(shown.Bold, c.Bold) << c.Line;
        EXPECT_EQ(shown.Italic, c.Italic) << c.Line;
        // The font family is the one thing the categories share: it comes from the text window and
        // not from the category.
        EXPECT_EQ(shown.Family, FindTextIn(*Form)->FontFamily()) << c.Line;
    }
}

TEST_F(SessionTest, AwayAndBackRecolourTheTextWindowAndTheUsersList) {
    TSettingsText settings;
    settings.MainExtra = "LoginWin=yes\r\nAwayWin=yes\r\n";
    Start(settings);
    LogIn();
    const QColor background(0xEE, 0xFF, 0xEE);
    const QColor away(0xFF, 0xCC, 0x99);
    EXPECT_EQ(FindTextIn(*Form)->Background(), background);
    // No key is pressed here. The server's own line is what switches the window to its away state,
    // and the matching line below switches it back.
    ServerLines("<Qel> You are away\r\n", "<Qel> You are away");
    EXPECT_EQ(FindTextIn(*Form)->Background(), away);
    EXPECT_EQ(FindUsersList(*Form)->LookOf(0).Background, away); // every row while away
    // While away, tells are collected with their time stamps.
    ServerLines("12:00:01 <Qel> bob tells you: back soon?\r\n",
                "12:00:01 <Qel> bob tells you: back soon?");
    // The line is kept whole, with the time stamp in front, and it must still be recognised as a
    // tell behind that stamp.
    EXPECT_EQ(Away->Lines(), QStringList{"12:00:01 <Qel> bob tells you: back soon?"});
    // The server stops stamping lines once the user is back.
    ServerLines("<Qel> You are back\r\n", "<Qel> You are back");
    EXPECT_EQ(FindTextIn(*Form)->Background(), background);
    // Once the user is back, colour is decided row by row again. Bob's row keeps the away colour
    // because the who table listed him with *Away*.
    EXPECT_EQ(FindUsersList(*Form)->LookOf(0).Background, background); // ann, not away
    EXPECT_EQ(FindUsersList(*Form)->LookOf(1).Background, away);       // bob is away
}

TEST_F(SessionTest, BeingKickedShowsTheMessageAndEndsTheProgram) {
    Start();
    LogIn();
    ServerLines("<Qel> You are kicked out by bob\r\n", "<Qel> You are kicked out by bob");
    Server.CloseClient();
    // Both boxes belong to the way out, so their number is final only after the end has been
    // requested. The size is asserted before the boxes are indexed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended->count() > 0; }, 10000));
    // The kick message, then the log question (AutoLog is off), whose save dialog is cancelled.
    ASSERT_EQ(Answerer.Boxes().size(), 2u);
    EXPECT_EQ(Answerer.Boxes()[0].Title, "IVOK Message :");
    // The text is compared exactly, including the three spaces after the server's line.
    EXPECT_EQ(Answerer.Boxes()[0].Text, "<Qel> You are kicked out by bob   ");
    EXPECT_EQ(Answerer.Boxes()[1].Text, " Save session log ?");
    EXPECT_EQ(Answerer.Boxes()[0].Icon, QMessageBox::NoIcon);
    EXPECT_EQ(Answerer.Boxes()[0].Buttons, QStringList{"OK"});
    EXPECT_EQ(FindStatusBar(*Form)->Panel(0), "State : Disconnect");
    EXPECT_EQ(FindStatusBar(*Form)->Panel(1), "Server : Unaviable");
}

TEST_F(SessionTest, TheServerClosingLeavesTheAwayColourAndTheDisconnectPanels) {
    Start();
    LogIn();
    Server.CloseClient();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return FindStatusBar(*Form)->Panel(0) == "State : Disconnect"; }, 10000));
    EXPECT_EQ(FindStatusBar(*Form)->Panel(1), "Server : Unaviable");
    // The text window takes the away colour on a lost connection even though the user never went
    // away.
    EXPECT_EQ(FindTextIn(*Form)->Background(), QColor(0xFF, 0xCC, 0x99));
    EXPECT_TRUE(Answerer.Boxes().empty()); // AskforLog is off: nothing asked
    // Unlike a kick, a plain close by the server leaves the program running, so the user can still
    // read the conversation.
    EXPECT_EQ(Ended->count(), 0);
}

TEST_F(SessionTest, AutoLogWritesTheSessionTheServerEnds) {
    TSettingsText settings;
    settings.MainExtra = "AutoLog=yes\r\n";
    Start(settings);
    LogIn();
    std::string lines;
    for (int i = 0; i < 50; ++i) {
        lines += "<bob> line " + std::to_string(i) + "\r\n";
    }
    ServerLines(lines, "<bob> line 49");
    Server.CloseClient();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return WindowLines(*Form).back() == "The server closed the connection"; }, 10000));
    // Nothing waits for the file itself: by the time the closing line has been seen, the log must
    // already be on disk, while the window is still open.
    const QStringList logs = QDir(QString::fromStdString(Dir->Path()))
                                 .entryList(QStringList{"Ivok - ann - *.txt"}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    const std::string log = Dir->ReadFile(logs[0]);
    std::size_t count = 0;
    for (std::size_t at = log.find("<bob> line "); at != std::string::npos;
         at = log.find("<bob> line ", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 50u);
    EXPECT_NE(log.find("<bob> line 49\r\n"), std::string::npos);
    EXPECT_TRUE(Answerer.Boxes().empty());
    // The close that follows writes no second log.
    Form->close();
    EXPECT_EQ(QDir(QString::fromStdString(Dir->Path()))
                  .entryList(QStringList{"Ivok - ann - *.txt"}, QDir::Files)
                  .size(),
              1);
}

TEST_F(SessionTest, LinesThatCameJustBeforeADropAreShown) {
    Start();
    LogIn();
    // The second line has no line end when the connection drops. The remainder must still come out
    // as a line of its own, after the whole line and before the closing message, which is why the
    // last three lines are checked by position.
    Server.Send("<bob> a whole line\r\n<bob> half a li");
    Server.CloseClient();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return WindowLines(*Form).back() == "The server closed the connection"; }, 10000));
    const std::vector<std::string> lines = WindowLines(*Form);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "<bob> a whole line");
    EXPECT_EQ(lines[lines.size() - 2], "<bob> half a li");
}

TEST_F(SessionTest, ASilentServerIsSaidToBeWaitedFor) {
    Start();
    ASSERT_TRUE(Server.WaitForClient());
    auto* quiet = FindControl<QTimer>(*Form, "TimerQuiet");
    ASSERT_NE(quiet, nullptr);
    // The login script is not run, so the server has accepted the client but says nothing, and the
    // timer keeps running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiet->isActive(); }, 10000));
    EXPECT_EQ(quiet->interval(), 5000);
    EXPECT_TRUE(quiet->isSingleShot());
    // start(0) also replaces the interval, so the 5000 ms had to be checked before this. The timer
    // is still single shot and fires once, on the next turn of the event loop.
    quiet->start(0); // its time is up now
    ASSERT_TRUE(QTest::qWaitFor([&] { return !WindowLines(*Form).empty(); }, 10000));
    // The same line is read in two forms. Lines() gives the ellipsis as the single byte 0x85, its
    // Windows-1252 code, while LineText() gives the Unicode character U+2026.
    EXPECT_EQ(FindTextIn(*Form)->Lines().back(), "Connected, waiting for the server\x85");
    const TTextIn& text = *FindTextIn(*Form);
    EXPECT_EQ(text.LineText(text.LineCount() - 1),
              QString::fromUtf8("Connected, waiting for the server\u2026"));
}

TEST_F(SessionTest, AServerThatClosesAtOnceIsSaidToHaveClosed) {
    Start();
    ASSERT_TRUE(Server.WaitForClient());
    Server.CloseClient();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return FindStatusBar(*Form)->Panel(0) == "State : Disconnect"; }, 10000));
    EXPECT_EQ(WindowLines(*Form).back(), "The server closed the connection");
    // If the timer were left running, the window would later claim to be waiting for a server that
    // has already closed.
    EXPECT_FALSE(FindControl<QTimer>(*Form, "TimerQuiet")->isActive());
}

TEST_F(SessionTest, ARefusedConnectionShowsItsBoxAndPanels) {
    quint16 closedPort = 0;
    {
        // The probe serves only to obtain a port number. The inner block destroys it before Start,
        // so nothing of this test listens on that port when the client connects.
        TScriptedServer probe;
        closedPort = probe.Port();
    }
    TSettingsText settings;
    settings.Port = closedPort;
    Start(settings, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Answerer.Boxes().empty(); }, 10000));
    const TSeenBox box = Answerer.Boxes()[0];
    EXPECT_EQ(box.Title, "IVOK Error :");
    EXPECT_EQ(box.Text, "Connection refused !\nMaybe, the server is down ...    \n\n"
                        "Press F1 to change the server (options, Connections page).");
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_EQ(box.Buttons, QStringList{"OK"});
    // The box alone does not prove that the panels have been written, so the panel gets a wait of
    // its own.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return FindStatusBar(*Form)->Panel(1) == "Server : Unavailable"; }, 10000));
    EXPECT_EQ(FindStatusBar(*Form)->Panel(0), "State : Disconnect");
    EXPECT_EQ(FindTextIn(*Form)->Background(), QColor(0xFF, 0xCC, 0x99));
    EXPECT_FALSE(FindClientSocket(*Form)->IsOpen());
}

TEST_F(SessionTest, AutoLogWritesTheSessionAtCloseWithoutAsking) {
    TSettingsText settings;
    settings.MainExtra = "AutoLog=yes\r\n";
    Start(settings);
    LogIn();
    ServerLines("<bob> first words\r\n", "<bob> first words");
    // The escape codes clear the screen and move the cursor home. The log must keep what was said
    // before the clear as well as what came after it.
    ServerLines("\x1b[2J\x1b[0;0H\r\n<bob> after the clear\r\n", "<bob> after the clear");
    Form->close();
    // There is no wait here: close() must have requested the end, and the log must be written, by
    // the time it returns.
    ASSERT_GT(Ended->count(), 0);
    EXPECT_TRUE(Answerer.Boxes().empty());
    const QStringList logs = QDir(QString::fromStdString(Dir->Path()))
                                 .entryList(QStringList{"Ivok - ann - *.txt"}, QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    const std::string log = Dir->ReadFile(logs[0]);
    const std::size_t first = log.find("<bob> first words\r\n");
    const std::size_t after = log.find("<bob> after the clear\r\n");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_NE(after, std::string::npos) << log;
    // A failed search gives npos, the largest value, so this comparison alone would pass if the
    // second line were missing. That is why both positions are checked first.
    EXPECT_LT(first, after);
    EXPECT_NE(log.find("<Qel> Welcome, ann!\r\n"), std::string::npos);
}

TEST_F(SessionTest, AskforLogOffersTheSaveDialogWithTheGeneratedName) {
    TSettingsText settings;
    settings.MainExtra = "AskforLog=yes\r\n";
    Start(settings);
    LogIn();
    ServerLines("<bob> keep this\r\n", "<bob> keep this");
    const QString target = QString::fromStdString(Dir->Path()) + "/chosen.txt";
    // The path must be set before close(), because the question and the save dialog both run
    // inside that call. The chosen name differs from the offered one, so reading chosen.txt proves
    // that the user's choice is used.
    Answerer.LogPath = target;
    Form->close();
    ASSERT_EQ(Answerer.Boxes().size(), 1u);
    EXPECT_EQ(Answerer.Boxes()[0].Title, "IVOK Message :");
    EXPECT_EQ(Answerer.Boxes()[0].Text, " Save session log ?");
    EXPECT_EQ(Answerer.Boxes()[0].Icon, QMessageBox::Information);
    EXPECT_EQ(Answerer.Boxes()[0].Buttons, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(Answerer.Boxes()[0].DefaultButton, "Cancel");
    ASSERT_EQ(Answerer.SeenFileDialogNames.size(), 1);
    EXPECT_TRUE(Answerer.SeenFileDialogNames[0].contains("Ivok - ann - "));
    EXPECT_NE(Dir->ReadFile("chosen.txt").find("<bob> keep this\r\n"), std::string::npos);
}

TEST_F(SessionTest, TheUserMenuSendsItsCommandsForTheClickedUser) {
    TSettingsText settings;
    settings.MainExtra = "LoginWin=yes\r\n";
    Start(settings);
    LogIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindUsersList(*Form)->count() == 3; }, 10000));
    // Row 1 is bob. The rectangle is in viewport coordinates, and an item view takes its mouse
    // events through the viewport, so the click goes there and not to the list itself.
    const QRect row = FindUsersList(*Form)->visualItemRect(FindUsersList(*Form)->item(1));
    QTest::mouseClick(FindUsersList(*Form)->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(Form->PointerMenu().Which(), pmUserFromList);
    EXPECT_EQ(Form->PointerMenu().Target(), "bob");
    EXPECT_TRUE(FindPopupUser(*Form)->isVisible());
    FindPopupUser(*Form)->close();
    const std::size_t before = Server.Received.size();
    struct Case {
        const char* Action;
        std::string Bytes;
    };
    const Case cases[] = {
        {"Beep", "beep bob\r\n"},          {"Finger", "finger bob\r\n"},
        {"Kick", "kick bob\r\n"},          {"C_NoCrypt", "chcrypt bob 0\r\n"},
        {"C_None", "chcrypt bob -1\r\n"},  {"C_Sleep", "chcrypt bob -2\r\n"},
        {"C_Crazy", "chcrypt bob -3\r\n"}, {"C_Shuffle", "chcrypt bob -4\r\n"},
        {"C_Vowel", "chcrypt bob -5\r\n"}, {"C_Baillon", "chcrypt bob -6\r\n"},
    };
    std::string expected;
    for (const Case& c : cases) {
        // Triggering an action sets the menu back to pmNone, which also drops the user it was for,
        // so each case opens it on bob again.
        Form->PointerMenu().OpenOnUser(pmUserFromList, "bob");
        auto* action = FindPopupUser(*Form)->findChild<QAction*>(c.Action);
        ASSERT_NE(action, nullptr) << c.Action;
        action->trigger();
        EXPECT_EQ(Form->PointerMenu().Which(), pmNone);
        expected += c.Bytes;
    }
    ASSERT_TRUE(Server.WaitForReceived(expected));
    // Comparing everything received since the mark checks the order of the commands and that no
    // stray bytes came between them.
    EXPECT_EQ(Server.Received.substr(before), expected);
    // A right click opens nothing.
    Form->PointerMenu().Close();
    QTest::mouseClick(FindUsersList(*Form)->viewport(), Qt::RightButton, {}, row.center());
    EXPECT_EQ(Form->PointerMenu().Which(), pmNone);
}

TEST_F(SessionTest, CommandButtonsShareTheWidthAndSendTheirCommandUnexpanded) {
    TSettingsText settings;
    // The doubled backslash puts a backslash and the letter n into the settings. Both characters,
    // like $LOGIN, must reach the tooltip or the server as they are, not as a line break or a
    // name.
    settings.StyleExtra =
        "Buttons=yes\r\nButton1=Who,who all\r\nButton2=Raw,say a\\nb\r\nButton3=Me,say $LOGIN\r\n";
    Start(settings);
    ASSERT_TRUE(Server.WaitForClient());
    ASSERT_EQ(FindSpeedButtons(*Form).size(), 3u);
    EXPECT_FALSE(FindSpeedButtons(*Form)[0]->isEnabled()); // until the welcome line
    EXPECT_EQ(FindSpeedButtons(*Form)[1]->text(), "Raw");
    EXPECT_EQ(FindSpeedButtons(*Form)[1]->toolTip(), "say a\\nb");
    Form->setMinimumSize(0, 0); // the rule itself, below the window's smallest size
    Form->resize(100, 200);
    // Called directly, so the layout is worked out now, without waiting for a resize event.
    Form->FormResize();
    const int top = FindTextIn(*Form)->height() + 21 + 3;
    // A width of 100 shared by three gives 33 each, and the last button takes the pixel left over:
    // 33, 33 and 34, starting at 0, 33 and 66. The text is 157 high, so top is 181, and buttons 19
    // high end exactly at the window's 200.
    EXPECT_EQ(FindSpeedButtons(*Form)[0]->geometry(), QRect(0, top, 33, 19));
    EXPECT_EQ(FindSpeedButtons(*Form)[1]->geometry(), QRect(33, top, 33, 19));
    EXPECT_EQ(FindSpeedButtons(*Form)[2]->geometry(), QRect(66, top, 34, 19));
    EXPECT_EQ(FindTextIn(*Form)->height(), 200 - 40 - 3);
    LogIn();
    EXPECT_TRUE(FindSpeedButtons(*Form)[0]->isEnabled());
    const std::size_t before = Server.Received.size();
    FindSpeedButtons(*Form)[1]->click();
    FindSpeedButtons(*Form)[2]->click();
    // Waiting for the second command is enough, since a connection delivers its bytes in order and
    // the first must already be there.
    ASSERT_TRUE(Server.WaitForReceived("say $LOGIN\r\n"));
    EXPECT_EQ(Server.Received.substr(before), "say a\\nb\r\nsay $LOGIN\r\n");
}

TEST_F(SessionTest, HidingToTheTrayGoesAwayAndComingBackNeverReconnects) {
    Start();
    LogIn();
    const std::size_t before = Server.Received.size();
    Form->HideToTray();
    if (TTrayIcon::Available()) {
        EXPECT_FALSE(Form->isVisible());
    } else {
        // Without a notification area the window is minimised, so it can be got back.
        EXPECT_TRUE(Form->isMinimized());
        // Hidden here as the tray would hide it, so the click below runs a real showing.
        Form->setWindowState(Form->windowState() & ~Qt::WindowMinimized);
        Form->hide();
    }
    ASSERT_TRUE(Server.WaitForReceived("set away on\r\n"));
    Form->FormTaskIcon();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Form->isMinimized());
    // Read at once, before the event loop runs again, because the queued handling of the showing
    // clears it.
    EXPECT_TRUE(Form->TrayRestoring());
    // The showing's handling is queued: it lowers the mark without starting a session.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->TrayRestoring(); }, 10000));
    // Going away is the only thing sent. Coming back sends neither a command nor a second login.
    EXPECT_EQ(SentBeforeBarrier(Server, *Form).substr(before), "set away on\r\n");
    EXPECT_EQ(Server.Connections, 1);
    EXPECT_TRUE(Answerer.Boxes().empty());
}

TEST_F(SessionTest, APortThatIsNotANumberAbandonsTheStartWithTheErrorBox) {
    // Built by hand instead of through Start, because the port must be text that is not a number.
    // The directory comes first since the form is given its path. Ended is not set here, so this
    // test must not use it.
    Dir = std::make_unique<TProgramDir>(
        "[Main]\r\nAutorun=yes\r\nDefaultConfiguration=C_Bad\r\n[C_Bad]\r\nPort=4x\r\n");
    Form = std::make_unique<TFormIVOK>(Dir->Path());
    Form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Answerer.Boxes().empty(); }, 10000));
    EXPECT_EQ(Answerer.Boxes()[0].Title, "IVOK " IVOK_VERSION);
    EXPECT_EQ(Answerer.Boxes()[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(Answerer.Boxes()[0].Text.contains("4x"));
    EXPECT_FALSE(FindClientSocket(*Form)->IsOpen());
    // The port is read before any panel is written.
    EXPECT_EQ(FindStatusBar(*Form)->Panel(2), "Session :");
    EXPECT_EQ(FindStatusBar(*Form)->Panel(0), "State :");
}

} // namespace
} // namespace ivok::test
