// SPDX-License-Identifier: GPL-2.0-or-later
// What a new user meets first in a session, with real key and mouse events: a pointer menu
// closed with Escape, and typing while a kept selection holds the focus on the text window.
#include "input_fixture.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <functional>

namespace ivok::test {
namespace {

// Sends mouse and key events to a logged-in window, mixes them with scripted server lines, and
// checks where the scrolling, the focus and the typed text end up. The helpers find the widgets by
// object name. Both tests log in once and run a table of cases through the same window, so each
// case must leave it ready for the next: menu closed, view at the end, input line empty.
class FirstMinutesSession : public InputTest {
protected:
    TTextIn* Text() const { return Form->findChild<TTextIn*>("TextIn"); }
    QPlainTextEdit* InputLine() const { return Form->findChild<QPlainTextEdit*>("TextSend"); }
    QListWidget* Users() const { return Form->findChild<QListWidget*>("ListBoxMC"); }
    bool AtEnd() const {
        const QScrollBar* bar = Text()->verticalScrollBar();
        // A bar with no range has value and maximum both 0, which would pass as being at the end;
        // the first test rules out a text too short to scroll.
        return bar->maximum() > 0 && bar->value() == bar->maximum();
    }
    // Real key events, one per character, to the focused widget (Latin-1 letters included:
    // their key code is their capital's code).
    void TypeKeys(const QString& text) {
        for (QChar c : text) {
            // For "é" the key code is 0xC9, the code of "É", while the text argument carries the
            // small letter that gets typed.
            QTest::sendKeyEvent(QTest::Click, KeyTarget(), Qt::Key(c.toUpper().unicode()),
                                QString(c), Qt::NoModifier);
        }
    }
    void RightClickInLastLine(const QString& text) {
        SelectInLastLine(text);
        QTest::mouseClick(Text()->viewport(), Qt::RightButton, Qt::NoModifier,
                          WordInLastLine(text));
    }
};

TEST_F(FirstMinutesSession, AMenuClosedWithEscapeLetsTheNextLineScrollIntoView) {
    StartLoggedIn("UseESC=no\r\nLoginWin=yes\r\n");
    std::string filler;
    // Enough lines to overflow the view, which the check on AtEnd below confirms before any menu
    // is opened.
    for (int i = 0; i < 80; ++i) {
        filler += "<Cid> filler line " + std::to_string(i) + "\r\n";
    }
    ServerLines(filler, "<Cid> filler line 79");
    ASSERT_TRUE(AtEnd());

    struct Case {
        const char* Name;
        std::function<void()> Open;
        QString Menu;
    };
    const Case cases[] = {
        {"users menu from the users list",
         [&] {
             // Matched by its start, since a row may hold more than the login.
             QListWidget* users = Users();
             const QRect row =
                 users->visualItemRect(users->findItems("bob", Qt::MatchStartsWith)[0]);
             QTest::mouseClick(users->viewport(), Qt::LeftButton, {}, row.center());
         },
         "PopupUser"},
        {"user menu from the text window",
         [&] {
             // A fresh line puts the word in the last line, where the helper looks for it.
             ServerLines("<Cid> ask bob\r\n", "<Cid> ask bob");
             RightClickInLastLine("bob");
         },
         "PopupUser"},
        {"text menu",
         [&] {
             ServerLines("<Cid> some weather\r\n", "<Cid> some weather");
             RightClickInLastLine("weather");
         },
         "PopupTextInCmd"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Open();
        // The click has to return with the menu still open; a menu run in a blocking loop would
        // never let the test get here.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->objectName(), c.Menu);
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
        // The counter makes each line unique, so waiting for it cannot be satisfied by the line of
        // an earlier case.
        const std::string line = "<Cid> after the menu " + std::to_string(++n);
        ServerLines(line + "\r\n", line);
        EXPECT_TRUE(AtEnd()) << Text()->verticalScrollBar()->value() << " of "
                             << Text()->verticalScrollBar()->maximum();
    }
    // Opening and closing the three menus must not send anything to the server.
    EXPECT_EQ(SettledBytes(), "");
}

TEST_F(FirstMinutesSession, KeysTypedWhileAKeptSelectionHoldsTheFocusGoToTheInputLine) {
    StartLoggedIn();
    struct Case {
        QString Typed;
        std::string Sent;
    };
    // The second case has an accented letter, two bytes in UTF-8 here, which must reach the server
    // as the single Latin-1 byte 0xE9.
    const Case cases[] = {
        {"first line", "first line\r\n"},
        {QString::fromUtf8("\xc3\xa9tat 2"), "\xe9tat 2\r\n"},
        {"Hello, World!", "Hello, World!\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        ServerLines("<Cid> read this twice, then\r\n", "<Cid> read this twice, then");
        SelectInLastLine("twice");
        // Another line arrives while the word is selected; the selection and the focus have to
        // survive it, or the typing below would test nothing.
        ServerLines("<Cid> and more\r\n", "<Cid> and more");
        ASSERT_TRUE(Text()->hasFocus());

        TypeKeys(c.Typed); // to the focused widget: the text window
        EXPECT_EQ(InputLine()->toPlainText(), c.Typed);
        EXPECT_TRUE(Text()->hasFocus());
        EXPECT_EQ(Text()->SelectedText(), "twice");
        Key(Qt::Key_Return);
        ASSERT_TRUE(Server.WaitForReceived(c.Sent));
        // The wait above ends as soon as the line is in; comparing the settled bytes shows that
        // nothing came with it, such as a key sent twice.
        EXPECT_EQ(SettledBytes(), c.Sent);
        EXPECT_EQ(InputLine()->toPlainText(), "");
        // Emptied so that the next case compares only its own bytes.
        Server.Received.clear();
    }
}

} // namespace
} // namespace ivok::test
