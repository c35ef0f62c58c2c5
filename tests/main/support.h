// SPDX-License-Identifier: GPL-2.0-or-later
// Test support for the window tests: a settings folder, a scripted chat server on 127.0.0.1,
// and an answerer that deals with every modal dialog the window opens.
#pragma once

#include "ivok.h"
#include "view.h"
#include "who_table.h"

#include <QColor>
#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ivok::test {

// The main window's controls, found by their object names.
template <class T> T* FindControl(const TFormIVOK& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}
inline ivok::TTextIn* FindTextIn(const TFormIVOK& form) {
    return FindControl<ivok::TTextIn>(form, "TextIn");
}
// How the text window paints the first character of a line: its colour and its font.
// A look of a style: size in points, colour 0x00BBGGRR, fsBold | fsItalic.
inline TFontParam MakeLook(int size, TColor color, std::uint8_t style) {
    TFontParam look;
    look.Size = size;
    look.Color = color;
    look.Style = style;
    return look;
}

struct TShownLook {
    QColor Colour;
    qreal PointSize = 0;
    bool Bold = false;
    bool Italic = false;
    QString Family;
};
TShownLook ShownLook(const ivok::TTextIn& text, int line);
inline TShownLook LastLineLook(const ivok::TTextIn& text) {
    return ShownLook(text, text.LineCount() - 1);
}
inline TInputLine* FindTextSend(const TFormIVOK& form) {
    return FindControl<TInputLine>(form, "TextSend");
}
inline TListBoxMC* FindUsersList(const TFormIVOK& form) {
    return FindControl<TListBoxMC>(form, "ListBoxMC");
}
inline TStatusBar* FindStatusBar(const TFormIVOK& form) {
    return FindControl<TStatusBar>(form, "StatusBar");
}
inline QTimer* FindTimerKA(const TFormIVOK& form) {
    return FindControl<QTimer>(form, "TimerKA");
}
inline QMenu* FindPopupUser(const TFormIVOK& form) {
    return FindControl<QMenu>(form, "PopupUser");
}
inline TClientSocket* FindClientSocket(const TFormIVOK& form) {
    return FindControl<TClientSocket>(form, "ClientSocket");
}
// The command buttons of the current bar, in order (those of an earlier bar are hidden and
// about to go).
std::vector<QToolButton*> FindSpeedButtons(const TFormIVOK& form);

// A fresh program directory holding the given SETTINGS.OCF text.
class TProgramDir {
public:
    explicit TProgramDir(const std::string& settings = {});
    std::string Path() const; // native path, as the program entry passes it
    QString File(const QString& name) const { return Dir.filePath(name); }
    std::string ReadFile(const QString& name) const;

private:
    QTemporaryDir Dir;
};

// A chat server with one client at a time; the test speaks for it.
class TScriptedServer : public QObject {
    Q_OBJECT
public:
    TScriptedServer();
    quint16 Port() const { return Server.serverPort(); }
    bool WaitForClient(int timeoutMs = 10000);
    // Waits until the bytes received so far contain `text` (after `from`).
    bool WaitForReceived(const std::string& text, int timeoutMs = 10000);
    void Send(const std::string& bytes);
    void CloseClient();
    bool ClientGone() const;
    std::string Received;
    int Connections = 0;
    // Runs each time bytes arrive (a server that answers by itself).
    std::function<void(TScriptedServer&)> OnReceived;

private:
    QTcpServer Server;
    QPointer<QTcpSocket> Client;
};

// The server's side of an automatic login: the login and password prompts (the password prompt
// turns the client's echo off, the welcome turns it back on), the welcome followed by
// `AfterWelcome`, the user table, then the boot command the client answers with. Each step waits
// for the client's answer; false when one never comes.
struct TScriptedLogin {
    std::string Login = "ann";
    std::string Password = "secret";
    std::string AfterWelcome;
    std::string WhoTable;
    std::string BootCommand; // as the client sends it, without its line end
};
bool RunScriptedLogin(TScriptedServer& server, const TScriptedLogin& login);

// Sends `bytes` from the server and waits until the window's last line is `lastShown`.
bool SendUntilShown(TScriptedServer& server, const IView& view, const std::string& bytes,
                    const std::string& lastShown, int timeoutMs = 10000);

// What `window` has sent so far, without waiting on the clock: the window's connection sends a
// known line after every event already queued, and the server waits for it; the connection
// keeps its order, so all that came before has arrived. The line is taken out of Received.
std::string SentBeforeBarrier(TScriptedServer& server, QObject& window, int timeoutMs = 10000);

// One modal message box as the user saw it.
struct TSeenBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
    QString DefaultButton;
};

// Answers modal dialogs as they open: message boxes with the queued answers (OK when none is
// queued), the save dialog with `LogPath` (cancelled when empty), the password prompt with
// `Password` (cancelled when unset), the session picker with `Pick` (cancelled when empty).
class TModalAnswerer : public QObject {
    Q_OBJECT
public:
    TModalAnswerer();
    std::vector<TSeenBox> Boxes;
    std::deque<TMsgResult> Answers;
    QString LogPath;
    QStringList SeenFileDialogNames;
    QString SeenFileDialogDirectory;
    std::optional<QString> Password;
    std::vector<QString> PasswordCaptions;
    QString Pick;

private:
    void Poll();
    QTimer Timer;
};

// A SETTINGS.OCF text: an automatic session "Test" to 127.0.0.1:<port>.
struct TSettingsText {
    quint16 Port = 4000;
    std::string Login = "ann";
    std::string Password = "secret";
    std::string BootCmd = "say hello $LOGIN";
    std::string MainExtra;    // more lines of [Main]
    std::string StyleExtra;   // more lines of [S_Test]
    std::string SessionExtra; // more lines of [C_Test]
    std::string Build() const;
};

} // namespace ivok::test
