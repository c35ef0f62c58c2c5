// SPDX-License-Identifier: GPL-2.0-or-later
#include "window.h"

#include "client_socket.h"
#include "widget_text.h"

#include <QFile>
#include <QTest>

namespace ivok::test {

// Drives a real TFormIVOK from a test and reads back what it displays and sends. Open writes a
// settings text into a temporary folder, builds the window over it and hands it the dialogs;
// OpenSession first puts the scripted server's port into that text. From then on the server
// speaks, and the helpers poll the window's lines or send a marker through its own socket, so a
// test compares results once they have arrived. TearDown takes the window down before the away
// form.
TShownLook ShownLook(const ivok::TTextIn& text, int line) {
    const TFontParam look = text.LookAt(line);
    const QFont font = text.FontFor(look);
    return {ToQColor(look.Color), font.pointSizeF(), font.weight() == QFont::Bold, font.italic(),
            font.family()};
}

std::vector<QToolButton*> FindSpeedButtons(const TFormIVOK& form) {
    std::vector<QToolButton*> buttons;
    for (int i = 0;; ++i) {
        const QString name = QStringLiteral("SpeedButton%1").arg(i);
        QToolButton* found = nullptr;
        for (QToolButton* button :
             form.findChildren<QToolButton*>(name, Qt::FindDirectChildrenOnly)) {
            // isHidden() stays false for a button whose window is merely not shown yet, so the bar
            // can be read before the window appears.
            if (!button->isHidden()) {
                found = button;
            }
        }
        // The names must run on from SpeedButton0: the first number without an unhidden button
        // ends the list.
        if (found == nullptr) {
            return buttons;
        }
        buttons.push_back(found);
    }
}

TProgramDir::TProgramDir(const std::string& settings) {
    // With empty settings no file is made, so the folder starts without a SETTINGS.OCF.
    if (!settings.empty()) {
        QFile file(Dir.filePath("SETTINGS.OCF"));
        file.open(QIODevice::WriteOnly);
        file.write(settings.data(), static_cast<qint64>(settings.size()));
    }
}

std::string TProgramDir::Path() const {
    return QFile::encodeName(Dir.path()).toStdString();
}

std::string TProgramDir::ReadFile(const QString& name) const {
    QFile file(Dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

std::string TSettingsText::Build() const {
    std::string text;
    text += "[Main]\r\n";
    text += "DefaultConfiguration=C_Test\r\n";
    text += "AllConfigurations=C_Test\r\n";
    text += "AllStyles=S_Test\r\n";
    text += "Autorun=yes\r\n";
    text += "PositionIVOK=10,10,600,300\r\n";
    // Extra lines bring their own line ends: without a closing \r\n the next section header would
    // join the last of them.
    text += MainExtra;
    text += "[C_Test]\r\n";
    text += "Server=127.0.0.1\r\n";
    text += "Port=" + std::to_string(Port) + "\r\n";
    text += "Login=" + Login + "\r\n";
    text += "Password=" + Password + "\r\n";
    text += "Style=S_Test\r\n";
    text += "BootCmd=" + BootCmd + "\r\n";
    text += SessionExtra;
    text += "[S_Test]\r\n";
    text += "Font=Terminal\r\n";
    text += "Background=0xEEFFEE,0x99CCFF\r\n";
    text += "Default=0x0,8,n\r\n";
    text += "Server=0xFF0000,9,b\r\n";
    text += "Me=0x0000FF,10,i\r\n";
    text += "MyTalk=0x009900,11,ib\r\n";
    text += StyleExtra;
    return text;
}

std::vector<std::string> WindowLines(const TFormIVOK& form) {
    std::vector<std::string> lines = form.Core()->DroppedWindowLines();
    std::vector<std::string> shown = form.ShownLines();
    lines.insert(lines.end(), std::make_move_iterator(shown.begin()),
                 std::make_move_iterator(shown.end()));
    return lines;
}

bool SendUntilShown(TScriptedServer& server, const TFormIVOK& form, const std::string& bytes,
                    const std::string& lastShown, int timeoutMs) {
    server.Send(bytes);
    return QTest::qWaitFor(
        [&] {
            // Only the last line counts, so a lastShown that already ends the window before the
            // send is met at once.
            const auto lines = WindowLines(form);
            return !lines.empty() && lines.back() == lastShown;
        },
        timeoutMs);
}

std::string SentBeforeBarrier(TScriptedServer& server, QObject& window, int timeoutMs) {
    static const std::string kBarrier = "barrier\r\n";
    auto* socket = window.findChild<TClientSocket*>("ClientSocket");
    if (socket == nullptr) {
        ADD_FAILURE() << "the window has no ClientSocket";
        return server.Received;
    }
    QMetaObject::invokeMethod(
        socket, [socket] { socket->Send(kBarrier); }, Qt::QueuedConnection);
    if (!server.WaitForReceived(kBarrier, timeoutMs)) {
        ADD_FAILURE() << "the barrier line never arrived";
        return server.Received;
    }
    const std::size_t at = server.Received.find(kBarrier);
    std::string before = server.Received.substr(0, at);
    // With "who all\r\nbarrier\r\n" received, "who all\r\n" is returned and also stays in
    // Received; taking the marker out makes the next call wait for its own.
    server.Received.erase(at, kBarrier.size());
    return before;
}

TWindowTest::TWindowTest() {
    Answerer.Ignored << QStringLiteral("ivok::TFormOptions");
}

void TWindowTest::Open(const std::string& settings) {
    Dir = std::make_unique<TProgramDir>(settings);
    Form = std::make_unique<TFormIVOK>(Dir->Path());
    Selection = new TFormSelection(Form.get());
    Name = new TFormName(Form.get());
    Away = std::make_unique<TFormAway>();
    Form->SetDialogs(Selection, Name, Away.get());
}

void TWindowTest::OpenSession(TSettingsText settings) {
    settings.Port = Server.Port();
    Open(settings.Build());
}

void TWindowTest::TearDown() {
    // Members are destroyed in reverse order, which would delete Away ahead of the window that was
    // given its pointer.
    Form.reset();
    Away.reset();
}

void TWindowTest::ServerLines(const std::string& bytes, const std::string& lastShown) {
    // A failed ASSERT leaves this method only; the calling test goes on.
    ASSERT_TRUE(SendUntilShown(Server, *Form, bytes, lastShown)) << lastShown;
}

} // namespace ivok::test
