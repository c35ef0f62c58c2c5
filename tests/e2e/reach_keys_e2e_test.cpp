// SPDX-License-Identifier: GPL-2.0-or-later
// Reaching and reading the main window from the keyboard alone, against a scripted server:
// Ctrl+Tab round the panes, the reading caret of the conversation, typing from there, Enter
// without a paragraph break, what Escape says, and speech with an engine of the test's own.
#include "input_fixture.h"
#include "speech.h"
#include "speech_settings.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace ivok::test {
namespace {

// Speaks nothing: records what it is given and finishes when the test says so.
class TRecordingEngine : public TSpeechEngine {
public:
    bool Usable() const override { return true; }
    void Speak(const QString& text) override { Given << text; }
    void Stop() override { ++Stops; }
    void Finish() { emit Finished(); }
    QStringList Given;
    int Stops = 0;
};

class ReachTest : public InputTest {
protected:
    void CtrlTab(QWidget* from, bool forward = true) {
        if (forward) {
            QTest::keyClick(from, Qt::Key_Tab, Qt::ControlModifier);
        } else {
            QTest::keyClick(from, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        }
    }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    bool FocusIs(QWidget* widget) const {
        return QTest::qWaitFor([&] { return Focus() == widget; }, 5000);
    }
    TRecordingEngine* UseRecordingEngine() {
        auto engine = std::make_unique<TRecordingEngine>();
        TRecordingEngine* raw = engine.get();
        Form->UseSpeechEngine(std::move(engine));
        return raw;
    }
    void SetSpeech(TSpeakLines lines, bool always) {
        WriteSpeechParam(Form->Settings(), {lines, always});
        Form->ReloadSpeechSettings();
    }
};

TEST_F(ReachTest, CtrlTabGoesRoundThePanesAndOnlyAPlainTabIsTheTellKey) {
    StartLoggedIn("UseESC=no\r\nLoginWin=yes\r\nAwayWin=yes\r\n");
    Away->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    TInputLine* input = FindTextSend(*Form);
    input->setFocus();
    ASSERT_TRUE(FocusIs(input));
    QWidget* const order[] = {FindTextIn(*Form), FindUsersList(*Form), Away->Memo, input};
    for (QWidget* next : order) {
        CtrlTab(Focus());
        ASSERT_TRUE(FocusIs(next)) << next->objectName().toStdString();
    }
    QWidget* const backwards[] = {Away->Memo, FindUsersList(*Form), FindTextIn(*Form), input};
    for (QWidget* next : backwards) {
        CtrlTab(Focus(), false);
        ASSERT_TRUE(FocusIs(next)) << next->objectName().toStdString();
    }
    // Without the users list and the away window the walk is shorter.
    Away->hide();
    QTest::keyClick(input, Qt::Key_F2);
    ASSERT_FALSE(FindUsersList(*Form)->isVisible());
    CtrlTab(input);
    ASSERT_TRUE(FocusIs(FindTextIn(*Form)));
    CtrlTab(Focus());
    ASSERT_TRUE(FocusIs(input));
    // None of these typed anything or told anyone.
    EXPECT_EQ(Input(), "");
    QTest::keyClick(input, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Input(), "");
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(Input(), "tell ");
    EXPECT_EQ(SettledBytes(), "");
}

TEST_F(ReachTest, TheMenuKeyOnTheUsersListOpensTheUserMenu) {
    StartLoggedIn("UseESC=no\r\nLoginWin=yes\r\n");
    TListBoxMC* users = FindUsersList(*Form);
    CtrlTab(FindTextSend(*Form));
    CtrlTab(Focus());
    ASSERT_TRUE(FocusIs(users));
    QTest::keyClick(users, Qt::Key_Home);
    QTest::keyClick(users, Qt::Key_Down);
    ASSERT_EQ(users->currentItem()->text(), "Anna01");
    Menus.Choices = {"Finger"};
    QTest::keyClick(users, Qt::Key_Menu);
    ASSERT_TRUE(Server.WaitForReceived("finger Anna\r\n"));
    EXPECT_EQ(Menus.Opened, std::vector<QString>{"PopupUser"});
    EXPECT_EQ(SettledBytes(), "finger Anna\r\n");
}

struct CaretCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Line; // where the caret lands: -1 for the end of the text
    int Column;
};

TEST_F(ReachTest, TheConversationHasAReadingCaretThatNewLinesLeaveAlone) {
    StartLoggedIn();
    ServerLines("<bob> first line\r\n<bob> second\r\n<bob> third line here\r\n",
                "<bob> third line here");
    TTextIn* text = FindTextIn(*Form);
    CtrlTab(FindTextSend(*Form));
    ASSERT_TRUE(FocusIs(text));
    const int last = text->LineCount() - 1; // "<bob> third line here"
    const CaretCase cases[] = {
        {"ctrlHome", Qt::Key_Home, Qt::ControlModifier, 0, 0},
        {"ctrlEnd", Qt::Key_End, Qt::ControlModifier, -1, 0},
        {"up", Qt::Key_Up, Qt::NoModifier, last - 1, 12},
        {"home", Qt::Key_Home, Qt::NoModifier, last - 1, 0},
        {"right", Qt::Key_Right, Qt::NoModifier, last - 1, 1},
        {"end", Qt::Key_End, Qt::NoModifier, last - 1, 12},
        {"left", Qt::Key_Left, Qt::NoModifier, last - 1, 11},
        {"down", Qt::Key_Down, Qt::NoModifier, last, 11},
    };
    for (const CaretCase& c : cases) {
        QTest::keyClick(text, c.Key, c.Modifiers);
        const int expected =
            c.Line < 0 ? text->CharacterCount() : text->PositionOf(c.Line, c.Column);
        EXPECT_EQ(text->CursorPosition(), expected) << c.Name;
        EXPECT_FALSE(text->HasSelection()) << c.Name;
    }
    // A page up and down: to an earlier line and back to a later one, the column kept.
    QTest::keyClick(text, Qt::Key_PageUp);
    const int upLine = text->LineOfPosition(text->CursorPosition());
    EXPECT_LT(upLine, last);
    QTest::keyClick(text, Qt::Key_PageDown);
    EXPECT_GT(text->LineOfPosition(text->CursorPosition()), upLine);
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_Home);
    // Shift keeps the anchor.
    QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(text->SelectedText(), "<bob> third line here");
    QTest::keyClick(text, Qt::Key_Home);
    const int caret = text->CursorPosition();
    ServerLines("<bob> more\r\n<bob> and more\r\n", "<bob> and more");
    EXPECT_EQ(text->CursorPosition(), caret);
    EXPECT_TRUE(text->hasFocus());
    // Typing from the conversation goes to the input line; Backspace too.
    QTest::keyClicks(text, "hex");
    EXPECT_EQ(Input(), "hex");
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(Input(), "he");
    EXPECT_EQ(SettledBytes(), "");
}

TEST_F(ReachTest, EnterNeverPutsALineBreakInTheInputLine) {
    StartLoggedIn();
    TInputLine* input = FindTextSend(*Form);
    QStringList seen;
    // Each change as it happens, before the window's own handler cleans the line again (what a
    // screen reader hears of it).
    QObject::connect(input->document(), &QTextDocument::contentsChange, input,
                     [&] { seen << input->document()->toRawText(); });
    Type("hello");
    Key(Qt::Key_Return);
    ASSERT_TRUE(Server.WaitForReceived("hello\r\n"));
    Key(Qt::Key_Enter);
    for (const QString& text : seen) {
        EXPECT_FALSE(text.contains(QChar::ParagraphSeparator)) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('\n'))) << text.toStdString();
    }
    EXPECT_EQ(Input(), "");
}

TEST_F(ReachTest, EscapeSaysAwayInTheTitleAndTheStatusBarUntilTheWindowIsBack) {
    StartLoggedIn("UseESC=yes\r\nShowStatus=yes\r\n");
    TRecordingEngine* engine = UseRecordingEngine();
    SetSpeech(TSpeakLines::TellsAndMentions, false);
    const QString title = Form->windowTitle();
    Key(Qt::Key_Escape);
    ASSERT_TRUE(Server.WaitForReceived("set away on\r\n"));
    EXPECT_EQ(Form->windowTitle(), title + " - Away");
    EXPECT_EQ(FindStatusBar(*Form)->Panel(TStatusBar::kSparePanel), "Away");
    EXPECT_TRUE(Form->EscapedAway());
    ASSERT_EQ(engine->Given.size(), 1);
    EXPECT_TRUE(engine->Given.front().startsWith("Away, IVOK "))
        << engine->Given.front().toStdString();
    Form->FormTaskIcon();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->EscapedAway(); }, 5000));
    EXPECT_EQ(Form->windowTitle(), title);
    EXPECT_EQ(FindStatusBar(*Form)->Panel(TStatusBar::kSparePanel), "");
}

TEST_F(ReachTest, SpeechSaysTheChosenLinesAndMergesABurst) {
    StartLoggedIn();
    TRecordingEngine* engine = UseRecordingEngine();
    SetSpeech(TSpeakLines::TellsAndMentions, true);
    ServerLines("<bob> nothing for you\r\n<Qel> bob tells you: psst\r\n<bob> hi ann\r\n",
                "<bob> hi ann");
    EXPECT_EQ(engine->Given, QStringList({"<Qel> bob tells you: psst"}));
    engine->Finish();
    EXPECT_EQ(engine->Given, QStringList({"<Qel> bob tells you: psst", "<bob> hi ann"}));
    engine->Finish();
    std::string burst;
    for (int i = 1; i <= 20; ++i) {
        burst += "<Qel> bob tells you: " + std::to_string(i) + "\r\n";
    }
    ServerLines(burst, "<Qel> bob tells you: 20");
    ASSERT_GE(engine->Given.size(), 3);
    EXPECT_EQ(engine->Given.back(), "<Qel> bob tells you: 1");
    // Three wait (the first being spoken); the other seventeen become one count.
    engine->Finish();
    EXPECT_EQ(engine->Given.back(), "<Qel> bob tells you: 2");
    engine->Finish();
    engine->Finish();
    EXPECT_EQ(engine->Given.back(), "17 new lines");
    // Never: nothing is said, but the re-read keys still read the tells, newest first.
    SetSpeech(TSpeakLines::Never, false);
    const qsizetype said = engine->Given.size();
    ServerLines("<Qel> bob tells you: quiet\r\n", "<Qel> bob tells you: quiet");
    EXPECT_EQ(engine->Given.size(), said);
    const std::pair<Qt::Key, const char*> reread[] = {
        {Qt::Key_1, "<Qel> bob tells you: quiet"},
        {Qt::Key_2, "<Qel> bob tells you: 20"},
        {Qt::Key_9, "<Qel> bob tells you: 13"},
    };
    for (const auto& [key, expected] : reread) {
        Key(key, Qt::AltModifier);
        EXPECT_EQ(engine->Given.back(), expected);
    }
    const int stops = engine->Stops;
    Key(Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(engine->Stops, stops + 1);
    EXPECT_EQ(Input(), "");
}

} // namespace
} // namespace ivok::test
