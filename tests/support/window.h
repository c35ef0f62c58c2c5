// SPDX-License-Identifier: GPL-2.0-or-later
// The main window under test: a program folder of its own with a SETTINGS.OCF text, the window
// joined to its dialogs as the program joins them, its controls found by name, and what it
// shows and sends read without waiting on the clock.
#pragma once

#include "away.h"
#include "ivok.h"
#include "modal_answers.h"
#include "name.h"
#include "scripted_server.h"
#include "select.h"
#include "view.h"

#include <QColor>
#include <QMenu>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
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

// A look of a style: size in points, colour 0x00BBGGRR, fsBold | fsItalic.
inline TFontParam MakeLook(int size, TColor color, std::uint8_t style) {
    TFontParam look;
    look.Size = size;
    look.Color = color;
    look.Style = style;
    return look;
}

// How the text window paints the first character of a line: its colour and its font.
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

// Sends `bytes` from the server and waits until the window's last line is `lastShown`.
// Every line the window's text held since it was last emptied: the ones it dropped (kept by
// the core for the log) and the ones it shows.
std::vector<std::string> WindowLines(const TFormIVOK& form);

// Sends `bytes` from the server and waits until the window's last line is `lastShown`.
bool SendUntilShown(TScriptedServer& server, const TFormIVOK& form, const std::string& bytes,
                    const std::string& lastShown, int timeoutMs = 10000);

// What `window` has sent so far, without waiting on the clock: the window's connection sends a
// known line after every event already queued, and the server waits for it; the connection
// keeps its order, so all that came before has arrived. The line is taken out of Received.
std::string SentBeforeBarrier(TScriptedServer& server, QObject& window, int timeoutMs = 10000);

// The fixture of the window tests: a scripted server, the modal answerer (the options dialog
// is left to the test, which works in it), and the window made by Open.
class TWindowTest : public ::testing::Test {
protected:
    TWindowTest();
    // The window over a program folder holding `settings`, joined to the picker, the prompt
    // and the away window as the program joins them; not shown yet.
    void Open(const std::string& settings);
    // The same with an automatic session to the scripted server.
    void OpenSession(TSettingsText settings = {});
    void TearDown() override;

    // Sends lines and waits until the last of them is shown.
    void ServerLines(const std::string& bytes, const std::string& lastShown);
    TShownLook LastLineShown() const { return LastLineLook(*FindTextIn(*Form)); }

    TScriptedServer Server;
    TModalAnswers Answerer;
    std::unique_ptr<TProgramDir> Dir;
    std::unique_ptr<TFormIVOK> Form;
    TFormSelection* Selection = nullptr; // owned by the window
    TFormName* Name = nullptr;           // owned by the window
    std::unique_ptr<TFormAway> Away;
};

} // namespace ivok::test
