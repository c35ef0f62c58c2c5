// SPDX-License-Identifier: GPL-2.0-or-later
// A logged-in TFormIVOK against a scripted server on 127.0.0.1, with real key, mouse and
// wheel events and an answerer for the pop-up menus.
#pragma once

#include "away.h"
#include "ivok.h"
#include "name.h"
#include "select.h"
#include "support.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ivok::test {

// Answers pop-up menus as they open: triggers the action named next in `Choices` (by object
// name), or closes the menu when that name is empty or no choice is queued.
class TMenuAnswerer : public QObject {
public:
    TMenuAnswerer() {
        connect(&Timer, &QTimer::timeout, this, [this] { Poll(); });
        Timer.start(5);
    }
    std::vector<QString> Choices;
    std::vector<QString> Opened; // object names of the menus seen, in order
    std::vector<QPoint> Places;  // where they opened

private:
    void Poll() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible()) {
            return;
        }
        Opened.push_back(menu->objectName());
        Places.push_back(menu->pos());
        QString choice;
        if (!Choices.empty()) {
            choice = Choices.front();
            Choices.erase(Choices.begin());
        }
        QAction* chosen = choice.isEmpty() ? nullptr : menu->findChild<QAction*>(choice);
        menu->close();
        if (chosen != nullptr) {
            chosen->trigger();
        }
    }
    QTimer Timer;
};

// The table with the logins in this order, all in the Hall.
inline std::string WhoTable(const std::vector<std::string>& logins) {
    std::vector<TWhoRow> rows;
    for (const std::string& login : logins) {
        rows.push_back({login});
    }
    return WhoTable(rows);
}

class InputTest : public TWindowTest {
protected:
    // Logs in as "ann" with the roster bob, Anna, ann (in that order); `mainExtra` adds lines
    // to [Main]. Nothing the login sent is left in Server.Received.
    void StartLoggedIn(const std::string& mainExtra = "UseESC=no\r\n") {
        TSettingsText settings;
        settings.BootCmd = "say hi";
        settings.MainExtra = mainExtra;
        OpenSession(settings);
        Form->show();
        Form->activateWindow();
        TScriptedLogin login;
        login.WhoTable = WhoTable({"bob", "Anna", "ann"});
        login.BootCommand = "say hi";
        ASSERT_TRUE(RunScriptedLogin(Server, login));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Core()->Users().size() == 3; }, 10000));
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return FindTextSend(*Form)->hasFocus(); }, 10000));
        Server.Received.clear();
    }

    // Where keys go: the focused widget of the window, as the keyboard would deliver them.
    QWidget* KeyTarget() const {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && focus->window() == Form.get() ? focus : FindTextSend(*Form);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(KeyTarget(), key, modifiers);
    }
    // The key that types "²".
    void SquareKey() {
        QTest::sendKeyEvent(QTest::Click, KeyTarget(), Qt::Key_twosuperior, QString(QChar(0x00B2)),
                            Qt::NoModifier);
    }
    void Type(const QString& text) { QTest::keyClicks(KeyTarget(), text); }
    QString Input() const { return FindTextSend(*Form)->toPlainText(); }
    int Caret() const { return FindTextSend(*Form)->textCursor().position(); }

    // Sends `text` with Enter and waits for it at the server.
    void SendLine(const QString& text, const std::string& expected) {
        Type(text);
        Key(Qt::Key_Return);
        ASSERT_TRUE(Server.WaitForReceived(expected));
    }

    // The centre of `word` in the text window's last line, in viewport coordinates.
    QPoint WordInLastLine(const QString& word) const {
        const TTextIn* text = FindTextIn(*Form);
        const int line = text->LineCount() - 1;
        const int at = int(text->LineText(line).indexOf(word));
        return text->CharacterRect(text->PositionOf(line, at + int(word.size()) / 2)).center();
    }
    // A double click as the mouse makes it: press, release, the second press, release.
    void DoubleClick(const QPoint& at) {
        QWidget* viewport = FindTextIn(*Form)->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }
    void SelectInLastLine(const QString& text) {
        TTextIn* window = FindTextIn(*Form);
        const int line = window->LineCount() - 1;
        const int at = window->PositionOf(line, int(window->LineText(line).indexOf(text)));
        window->SetSelection(at, at + int(text.size()));
    }

    // All that arrived, once a barrier line shows that nothing sent before it is on its way.
    std::string SettledBytes() { return SentBeforeBarrier(Server, *Form); }

    TMenuAnswerer Menus;
};

} // namespace ivok::test
