// SPDX-License-Identifier: GPL-2.0-or-later
// The very first start, as a new user meets it: no settings file, the options dialog open on
// the Connections page with a session to name and fill, and OK leading straight to a login on
// a server on 127.0.0.1.
#include "away.h"
#include "first_start.h"
#include "insert.h"
#include "ivok.h"
#include "name.h"
#include "newbutton.h"
#include "options.h"
#include "options_bridge.h"
#include "select.h"
#include "sessions_page.h"
#include "support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

// What the user saw and did inside the modal dialogs of the first start.
struct TFirstStartRun {
    int PageAtOpen = -1;
    QString PromptTitle;
    QStringList Sessions;
    QString Server;
    QString Port;
    QString Style;
    QStringList Boxes; // any message box: not expected
};

// Plays the user: names the session in the prompt, fills the page and presses Ok.
class TNewUser : public QObject {
public:
    TNewUser(TFormOptions& dialog, quint16 port, TFirstStartRun& run)
        : Dialog(dialog), Port(port), Run(run) {
        connect(&Timer, &QTimer::timeout, this, [this] { Poll(); });
        Timer.start(5);
    }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Run.Boxes << box->text();
            box->reject();
            return;
        }
        if (auto* prompt = qobject_cast<TFormName*>(modal); prompt != nullptr && !Named) {
            Named = true;
            Run.PageAtOpen = Dialog.PageControl->currentIndex();
            Run.PromptTitle = prompt->windowTitle();
            QTest::keyClicks(prompt->Name, QStringLiteral("Home"));
            prompt->ButtonOk->click();
            return;
        }
        if (modal != &Dialog || !Named || Done) {
            return;
        }
        Done = true;
        TSessionsPage& page = *Dialog.Connections;
        for (int row = 0; row < page.ConList->count(); ++row) {
            Run.Sessions << page.ConList->item(row)->text();
        }
        Run.Server = page.ConServer->text();
        Run.Port = page.ConPort->text();
        Run.Style = page.ConStyles->currentText();
        Shoot(QStringLiteral("first-start-dialog.png"));
        QTest::keyClicks(page.ConServer, QStringLiteral("127.0.0.1"));
        page.ConPort->setText(QString::number(Port));
        QTest::keyClicks(page.ConLogin, QStringLiteral("ann"));
        QTest::keyClicks(page.ConPassword, QStringLiteral("secret"));
        Shoot(QStringLiteral("first-start-filled.png"));
        Dialog.GenButtonOk->click();
    }

    // Pictures of the dialog for the documentation, only when a folder is given.
    void Shoot(const QString& file) const {
        const QString folder = qEnvironmentVariable("IVOK_SHOTS_DIR");
        if (!folder.isEmpty()) {
            Dialog.grab().save(folder + QLatin1Char('/') + file);
        }
    }

    TFormOptions& Dialog;
    quint16 Port;
    TFirstStartRun& Run;
    bool Named = false;
    bool Done = false;
    QTimer Timer;
};

TEST(FirstStart, NoSettingsFileLeadsThroughTheConnectionsPageToALogin) {
    TScriptedServer server;
    TProgramDir dir; // no settings file
    ASSERT_TRUE(IsFirstStart(dir.Path()));
    WriteFirstStartSettings(dir.Path());
    EXPECT_FALSE(IsFirstStart(dir.Path()));

    TFormIVOK form(dir.Path());
    auto* name = new TFormName(&form);
    TFormAway away;
    form.SetDialogs(new TFormSelection(&form), name, &away);
    TFormOptionsInsert insert(&form);
    TFormNB editor(&form);
    TOptionsOnDemand options(form, *name, insert, editor);
    OfferFirstSession(form, options);

    TFirstStartRun run;
    TNewUser user(options.Dialog(), server.Port(), run);
    form.show();

    // The exact bytes of the login reach the server, and nothing before them.
    ASSERT_TRUE(server.WaitForClient());
    ASSERT_TRUE(RunScript(server, LoginPrompts({})));
    EXPECT_EQ(server.Received, "ann\r\nsecret\r\n");
    EXPECT_EQ(server.Connections, 1);

    EXPECT_EQ(run.PageAtOpen, TFormOptions::kPageConnections);
    EXPECT_EQ(run.PromptTitle, QStringLiteral("Session name :"));
    EXPECT_EQ(run.Sessions, QStringList{QStringLiteral("Home")});
    EXPECT_EQ(run.Server, QString()); // typed by the user, never a guess of ours
    EXPECT_EQ(run.Port, QStringLiteral("4000"));
    EXPECT_EQ(run.Style, QStringLiteral("Default"));
    EXPECT_TRUE(run.Boxes.isEmpty()) << run.Boxes.join(QLatin1Char('|')).toStdString();

    // The session is the one the next start runs.
    const std::string file = dir.ReadFile("SETTINGS.OCF");
    for (const char* line : {"Autorun=yes", "DefaultConfiguration=C_Home",
                             "AllConfigurations=C_Home", "AllStyles=S_Default", "[S_Default]",
                             "[C_Home]", "Server=127.0.0.1", "Style=S_Default"}) {
        EXPECT_NE(file.find(line), std::string::npos) << line;
    }
}

TEST(FirstStart, AFileThatExistsIsNeverAFirstStart) {
    TProgramDir dir("[Main]\r\n");
    EXPECT_FALSE(IsFirstStart(dir.Path()));
}

} // namespace
} // namespace ivok::test
