// SPDX-License-Identifier: GPL-2.0-or-later
// The pointer on the text window with real mouse events: a selected login opens the user menu,
// any other selection the text menu with "Copy" and "Open URL".
#include "input_fixture.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace ivok::test {
namespace {

// Stands in for the desktop: records every address handed to it.
class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    // Registers this object as the handler for five schemes. "file" is among them so that a local
    // path that got through would be recorded here and fail the test instead of being opened by
    // the desktop. Qt calls the handler by its name, so Open must stay a slot that takes one QUrl.
    TUrlRecorder() {
        for (const char* scheme : {"http", "https", "ftp", "mailto", "file"}) {
            QDesktopServices::setUrlHandler(scheme, this, "Open");
        }
    }
    // The handlers are registered for the whole process. Without this a later test that opens an
    // address would reach an object that no longer exists.
    ~TUrlRecorder() override {
        for (const char* scheme : {"http", "https", "ftp", "mailto", "file"}) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }
    QList<QUrl> Opened;

public slots:
    void Open(const QUrl& url) { Opened << url; }
};

TEST_F(InputTest, ADoubleClickedLoginOpensTheUserMenuForIt) {
    StartLoggedIn();
    ServerLines("<Cid> ask bob about it\r\n", "<Cid> ask bob about it");
    // The choice is queued before the click, because the answerer closes a menu without a command
    // when it finds nothing queued.
    Menus.Choices = {"Finger"};
    DoubleClick(WordInLastLine("bob"));
    ASSERT_TRUE(Server.WaitForReceived("finger bob\r\n"));
    EXPECT_EQ(SettledBytes(), "finger bob\r\n");
    // One entry in the list also shows that the first click of the double click, which selects
    // nothing, opened no menu of its own.
    ASSERT_EQ(Menus.Opened, std::vector<QString>{"PopupUser"});
    // The target outlives the menu: it can still be read after the state has gone back to pmNone.
    EXPECT_EQ(Form->PointerMenu().Target(), "bob");
    EXPECT_EQ(Form->PointerMenu().Which(), pmNone);
    EXPECT_FALSE(FindTextIn(*Form)->HasSelection());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form->focusWidget() == FindTextSend(*Form); }, 10000));
}

TEST_F(InputTest, ATrimmedSelectionFindsTheLoginButAnotherCaseDoesNot) {
    StartLoggedIn();
    struct Case {
        const char* Line;
        QString Selected;
        QString Menu;
        int State;
        bool SelectionKept;
    };
    // The roster is bob, Anna, ann. "Anna  " loses its blanks and matches Anna exactly; "ANNA" and
    // "anna" differ from each login in at least one letter's case, so they count as plain text and
    // get the text menu.
    const Case cases[] = {
        {"<Cid> hello Anna  and all", "Anna  ", "PopupUser", pmUserFromText, false},
        {"<Cid> hello ANNA and all", "ANNA", "PopupTextInCmd", pmText, true},
        {"<Cid> hello anna and all", " anna", "PopupTextInCmd", pmText, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Menus.Opened.clear();
        Menus.Choices = {""}; // close it without a command
        ServerLines(std::string(c.Line) + "\r\n", c.Line);
        SelectInLastLine(c.Selected);
        // The trimmed word gives a point on its letters, which lies inside the selection made just
        // before.
        const QPoint at = WordInLastLine(c.Selected.trimmed());
        QTest::mouseClick(FindTextIn(*Form)->viewport(), Qt::RightButton, Qt::NoModifier, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Menus.Opened.empty(); }, 10000));
        EXPECT_EQ(Menus.Opened, std::vector<QString>{c.Menu});
        // Closing the menu without a command sets the state back to none.
        EXPECT_EQ(Form->PointerMenu().Which(), pmNone) << "opened with " << c.State;
        EXPECT_EQ(FindTextIn(*Form)->HasSelection(), c.SelectionKept);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return Form->focusWidget() == FindTextSend(*Form); }, 10000));
        // The menu opens below the release point, in window coordinates plus 5.
        const QPoint textPoint = FindTextIn(*Form)->viewport()->mapTo(FindTextIn(*Form), at);
        // Places holds the menu's own position. The point is first mapped from the viewport to the
        // text widget, so a frame around the viewport is counted in, and then the offsets of the
        // widget and the window are added.
        EXPECT_EQ(Menus.Places.back().y(), Form->y() + FindTextIn(*Form)->y() + textPoint.y() + 5);
        Form->PointerMenu().Close();
    }
    EXPECT_EQ(SettledBytes(), "");
}

TEST_F(InputTest, AMiddleReleaseOrNoSelectionOpensNothingButFocusesTheInputLine) {
    StartLoggedIn();
    ServerLines("<Cid> hello bob\r\n", "<Cid> hello bob");
    SelectInLastLine("bob");
    // The login leaves the focus on the input line, so it is moved away first; otherwise the wait
    // below would succeed without the release doing anything.
    FindTextIn(*Form)->setFocus();
    QTest::mouseClick(FindTextIn(*Form)->viewport(), Qt::MiddleButton, Qt::NoModifier,
                      WordInLastLine("bob"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form->focusWidget() == FindTextSend(*Form); }, 10000));
    FindTextIn(*Form)->setFocus();
    QTest::mouseClick(FindTextIn(*Form)->viewport(), Qt::LeftButton, Qt::NoModifier,
                      WordInLastLine("hello"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form->focusWidget() == FindTextSend(*Form); }, 10000));
    // Menus open within the release itself: none is open now, and none was seen and closed.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Menus.Opened.empty());
    EXPECT_EQ(Form->PointerMenu().Which(), pmNone);
}

TEST_F(InputTest, ASelectionKeptThroughNewLinesIsDroppedWhenTheInputLineIsClicked) {
    StartLoggedIn();
    ServerLines("<Cid> read this twice\r\n", "<Cid> read this twice");
    SelectInLastLine("twice");
    // A line that arrives while text is selected must leave the selection in place, and the form
    // remembers that it was kept.
    ServerLines("<Cid> and more\r\n", "<Cid> and more");
    EXPECT_TRUE(Form->SelectionKept());
    EXPECT_TRUE(FindTextIn(*Form)->hasFocus());
    QTest::mouseClick(FindTextSend(*Form)->viewport(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form->focusWidget() == FindTextSend(*Form); }, 10000));
    EXPECT_FALSE(Form->SelectionKept());
    EXPECT_FALSE(FindTextIn(*Form)->HasSelection());
}

TEST_F(InputTest, CopyPutsTheSelectionOnTheClipboard) {
    StartLoggedIn();
    ServerLines("<Cid> some weather today\r\n", "<Cid> some weather today");
    // The clipboard is shared with the other tests, so it is emptied to make sure the text found
    // later comes from this copy.
    QGuiApplication::clipboard()->clear();
    Menus.Choices = {"PopupCmdCopy"};
    DoubleClick(WordInLastLine("weather"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Menus.Opened.empty(); }, 10000));
    EXPECT_EQ(Menus.Opened, std::vector<QString>{"PopupTextInCmd"});
    // Once the menu is recorded the copy is done too: the answerer triggers the action in the same
    // call, before the waiting test can go on.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "weather");
    EXPECT_EQ(Form->PointerMenu().Which(), pmNone);
    EXPECT_FALSE(FindTextIn(*Form)->HasSelection());
}

TEST_F(InputTest, OpenUrlOpensWebAddressesOnlyNeverALocalPath) {
    StartLoggedIn();
    TUrlRecorder desktop;
    struct Case {
        const char* Line;
        QString Selected;
        QList<QUrl> Opened;
    };
    const Case cases[] = {
        {"<Cid> read /etc/passwd now", "/etc/passwd", {}},
        {"<Cid> run file:///bin/sh now", "file:///bin/sh", {}},
        {"<Cid> see www.example.org now", " www.example.org", {QUrl("http://www.example.org")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        desktop.Opened.clear();
        Menus.Opened.clear();
        Menus.Choices = {"PopupCmdOpenURL"};
        ServerLines(std::string(c.Line) + "\r\n", c.Line);
        SelectInLastLine(c.Selected);
        QTest::mouseClick(FindTextIn(*Form)->viewport(), Qt::RightButton, Qt::NoModifier,
                          WordInLastLine(c.Selected.trimmed()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Menus.Opened.empty(); }, 10000));
        EXPECT_EQ(Menus.Opened, std::vector<QString>{"PopupTextInCmd"});
        // The answerer triggers the action as it records the menu: the address is handled.
        EXPECT_EQ(desktop.Opened, c.Opened);
        EXPECT_EQ(Form->PointerMenu().Which(), pmNone);
        // The selection goes even when the address was refused, unlike a text menu closed without
        // a command, which keeps it.
        EXPECT_FALSE(FindTextIn(*Form)->HasSelection());
    }
    EXPECT_EQ(SettledBytes(), "");
}

} // namespace
} // namespace ivok::test

#include "input_pointer_e2e_test.moc"
