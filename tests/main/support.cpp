// SPDX-License-Identifier: GPL-2.0-or-later
#include "support.h"

#include "client_socket.h"
#include "name.h"
#include "select.h"
#include "widget_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ivok::test {

// Gives the window tests their surroundings: a server on this machine that gathers what the client
// sends, a timer that answers the modal dialogs a test would otherwise hang on, and builders for a
// program folder and its settings. Nearly everything moves inside the waits, which run the event
// loop, so the server's slots, the client and the dialog timer take turns there. Received text
// piles up over a server's life, and a scripted login sends each prompt only after the reply to
// the one before has arrived.
TShownLook ShownLook(const ivok::TTextIn& text, int line) {
    const TFontParam look = text.LookAt(line);
    const QFont font = text.FontFor(look);
    return {ToQColor(look.Color), font.pointSizeF(), font.weight() == QFont::Bold, font.italic(),
            font.family()};
}

// Counts names up from SpeedButton0 and stops at the first number without an unhidden button, so a
// gap ends the list: with 0, 1 and 3 present it returns two. If several children share a name, the
// last unhidden one is taken.
std::vector<QToolButton*> FindSpeedButtons(const TFormIVOK& form) {
    std::vector<QToolButton*> buttons;
    for (int i = 0;; ++i) {
        const QString name = QStringLiteral("SpeedButton%1").arg(i);
        QToolButton* found = nullptr;
        for (QToolButton* button :
             form.findChildren<QToolButton*>(name, Qt::FindDirectChildrenOnly)) {
            if (!button->isHidden()) {
                found = button;
            }
        }
        if (found == nullptr) {
            return buttons;
        }
        buttons.push_back(found);
    }
}

// Empty settings leave the folder without a settings file, not with an empty one. The file is
// opened without text mode, so the \r\n endings are written as given.
TProgramDir::TProgramDir(const std::string& settings) {
    if (!settings.empty()) {
        QFile file(Dir.filePath("SETTINGS.OCF"));
        file.open(QIODevice::WriteOnly);
        file.write(settings.data(), static_cast<qint64>(settings.size()));
    }
}

std::string TProgramDir::Path() const {
    return QFile::encodeName(Dir.path()).toStdString();
}

// A file that can't be opened and an empty file both give an empty string.
std::string TProgramDir::ReadFile(const QString& name) const {
    QFile file(Dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

TScriptedServer::TScriptedServer() {
    // Port 0 lets the system pick a free port, so servers running side by side don't collide.
    Server.listen(QHostAddress::LocalHost, 0);
    connect(&Server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, hence the loop. Client is the
        // newest of them, while Received mixes the bytes of all.
        while (QTcpSocket* socket = Server.nextPendingConnection()) {
            Client = socket;
            ++Connections;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                const QByteArray bytes = socket->readAll();
                // Appended before the callback runs, so OnReceived sees the new bytes too. A read
                // may end in the middle of a line.
                Received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                if (OnReceived) {
                    OnReceived(*this);
                }
            });
        }
    });
}

bool TScriptedServer::WaitForClient(int timeoutMs) {
    return QTest::qWaitFor([this] { return !Client.isNull(); }, timeoutMs);
}

// Searches everything received so far, so text that came before the call ends the wait at once.
bool TScriptedServer::WaitForReceived(const std::string& text, int timeoutMs) {
    return QTest::qWaitFor([&] { return Received.find(text) != std::string::npos; }, timeoutMs);
}

void TScriptedServer::Send(const std::string& bytes) {
    if (Client) {
        Client->write(bytes.data(), static_cast<qint64>(bytes.size()));
        Client->flush();
    }
}

void TScriptedServer::CloseClient() {
    if (Client) {
        // Bytes still waiting to be written go out before the connection closes.
        Client->disconnectFromHost();
    }
}

bool TScriptedServer::ClientGone() const {
    return Client.isNull() || Client->state() == QAbstractSocket::UnconnectedState;
}

// A modal dialog runs its own event loop, in which this timer still fires, so Poll can answer
// while the test's call is blocked.
TModalAnswerer::TModalAnswerer() {
    connect(&Timer, &QTimer::timeout, this, &TModalAnswerer::Poll);
    Timer.start(5);
}

void TModalAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        TSeenBox seen;
        seen.Title = box->windowTitle();
        seen.Text = box->text();
        seen.Icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            seen.Buttons << button->text().remove('&');
        }
        if (box->defaultButton() != nullptr) {
            seen.DefaultButton = box->defaultButton()->text().remove('&');
        }
        // Recorded before the click, which ends the dialog.
        Boxes.push_back(seen);
        // Each box uses up one answer, and Ok stands in when none are left: with just Cancel
        // queued, the first box is cancelled and the second accepted.
        const TMsgResult answer = Answers.empty() ? TMsgResult::Ok : Answers.front();
        if (!Answers.empty()) {
            Answers.pop_front();
        }
        QAbstractButton* click =
            box->button(answer == TMsgResult::Ok ? QMessageBox::Ok : QMessageBox::Cancel);
        if (click != nullptr) {
            click->click();
        } else {
            // A box without the wanted button is still closed, or the test would hang.
            box->reject();
        }
        return;
    }
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        SeenFileDialogNames = files->selectedFiles();
        SeenFileDialogDirectory = files->directory().absolutePath();
        if (LogPath.isEmpty()) {
            files->reject();
        } else {
            files->selectFile(LogPath);
            // accept is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version runs.
            static_cast<QDialog*>(files)->accept();
        }
        return;
    }
    if (auto* name = qobject_cast<TFormName*>(modal)) {
        PasswordCaptions.push_back(name->windowTitle());
        // A password that is set but empty is still entered; only an unset one cancels.
        if (Password) {
            name->SetText(Password->toStdString());
            name->done(mrOk);
        } else {
            name->done(mrCancel);
        }
        return;
    }
    if (auto* selection = qobject_cast<TFormSelection*>(modal)) {
        if (Pick.isEmpty()) {
            selection->done(mrCancel);
            return;
        }
        const QList<QListWidgetItem*> found = selection->ListBox->findItems(Pick, Qt::MatchExactly);
        if (!found.isEmpty()) {
            selection->ListBox->setCurrentItem(found.first());
        }
        selection->ListBoxDblClick();
        return;
    }
}

// Each extra lands inside the section written just before it, so its lines belong there and must
// bring their own \r\n.
std::string TSettingsText::Build() const {
    std::string text;
    text += "[Main]\r\n";
    text += "DefaultConfiguration=C_Test\r\n";
    text += "AllConfigurations=C_Test\r\n";
    text += "AllStyles=S_Test\r\n";
    text += "Autorun=yes\r\n";
    text += "PositionIVOK=10,10,600,300\r\n";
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

bool RunScriptedLogin(TScriptedServer& server, const TScriptedLogin& login) {
    if (!server.WaitForClient()) {
        return false;
    }
    server.Send("<Qel> Login: ");
    if (!server.WaitForReceived(login.Login + "\r\n")) {
        return false;
    }
    // The trailing bytes are Telnet's IAC WILL ECHO, by which a server takes over echoing during
    // the password; IAC WONT ECHO follows after the reply.
    server.Send("<Qel> Password:\xff\xfb\x01");
    if (!server.WaitForReceived(login.Password + "\r\n")) {
        return false;
    }
    server.Send("\xff\xfc\x01\r\n<Qel> Welcome, " + login.Login + "!\r\n" + login.AfterWelcome);
    if (!server.WaitForReceived("who all\r\n")) {
        return false;
    }
    server.Send(login.WhoTable);
    return server.WaitForReceived(login.BootCommand + "\r\n");
}

// Only the last line is compared, so lastShown must differ from the line already at the end, or
// the wait is over before the bytes are shown.
bool SendUntilShown(TScriptedServer& server, const IView& view, const std::string& bytes,
                    const std::string& lastShown, int timeoutMs) {
    server.Send(bytes);
    return QTest::qWaitFor(
        [&] {
            const auto lines = view.TextLines();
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
    // Queued behind calls already posted to the socket, so what those send goes out ahead of the
    // barrier.
    QMetaObject::invokeMethod(
        socket, [socket] { socket->Send(kBarrier); }, Qt::QueuedConnection);
    if (!server.WaitForReceived(kBarrier, timeoutMs)) {
        ADD_FAILURE() << "the barrier line never arrived";
        return server.Received;
    }
    const std::size_t at = server.Received.find(kBarrier);
    std::string before = server.Received.substr(0, at);
    // Only the barrier is cut out, so the next call finds its own. From "a\r\nbarrier\r\n" this
    // returns "a\r\n" and leaves "a\r\n" in Received, which a later call returns again unless the
    // test clears it.
    server.Received.erase(at, kBarrier.size());
    return before;
}

} // namespace ivok::test
