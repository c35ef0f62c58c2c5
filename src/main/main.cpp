// SPDX-License-Identifier: GPL-2.0-or-later
// The program entry: the command line, the settings folder, the application titled
// "IVOK 0.3.10" with its icon, its windows created once in their order (the main window first;
// the options dialog when first asked for), then the event loop.
#include "application.h"
#include "away.h"
#include "first_start.h"
#include "insert.h"
#include "ivok.h"
#include "ivok_accessible.h"
#include "name.h"
#include "newbutton.h"
#include "options_bridge.h"
#include "program_icon.h"
#include "select.h"
#include "start_options.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <exception>

namespace {

QStringList RawArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

int Answer(const ivok::TStartOptions& options) {
    const bool fails = options.Action == ivok::TStartOptions::TAction::Fail;
    std::fputs(options.Text.toLocal8Bit().constData(), fails ? stderr : stdout);
    return fails ? ivok::kUsageExitStatus : 0;
}

} // namespace

int main(int argc, char** argv) {
    const QString version = QStringLiteral(IVOK_VERSION);
    // Help, the version and a wrong command line need no display: answered before the
    // application exists, with Qt's own options (-platform, -style, ...) left aside. A run reads
    // the command line again once Qt has taken them.
    const ivok::TStartOptions early =
        ivok::ParseStartOptions(ivok::WithoutToolkitOptions(RawArguments(argc, argv)), version);
    if (early.Action != ivok::TStartOptions::TAction::Run) {
        return Answer(early);
    }
    try {
        ivok::TApplication app(argc, argv);
        // Before any window: a widget made or named first keeps a plain interface for good.
        ivok::RegisterAccessibility();
        app.setApplicationVersion(version);
        const ivok::TStartOptions options = ivok::ParseStartOptions(app.arguments(), version);
        if (options.Action != ivok::TStartOptions::TAction::Run) {
            return Answer(options);
        }
        const QString folder = ivok::ChooseSettingsFolder(options.SettingsDir, QDir::currentPath(),
                                                          ivok::ConfigHome());
        if (!ivok::MakeSettingsFolder(folder)) {
            std::fprintf(stderr, "ivok: '%s' cannot be used as the settings folder.\n",
                         QFile::encodeName(folder).constData());
            return 1;
        }
        // The main window and the tray take the application's icon.
        app.setWindowIcon(ivok::ProgramIcon());
        const std::string programDirectory = QFile::encodeName(folder).toStdString();
        const bool firstStart = ivok::IsFirstStart(programDirectory);
        if (firstStart) {
            ivok::WriteFirstStartSettings(programDirectory);
        }

        ivok::TFormIVOK formIVOK(programDirectory);
        ivok::TFormSelection formSelection(&formIVOK);
        ivok::TFormName formName(&formIVOK);
        ivok::TFormOptionsInsert formOptionsInsert(&formIVOK);
        ivok::TFormAway formAway;
        ivok::TFormNB formNB(&formIVOK);
        formIVOK.SetDialogs(&formSelection, &formName, &formAway);
        // The options dialog, second in line, is made when first asked for: nothing of it shows
        // before, and its pages are the costliest part of start-up.
        ivok::TOptionsOnDemand formOptions(formIVOK, formName, formOptionsInsert, formNB);
        if (firstStart) {
            ivok::OfferFirstSession(formIVOK, formOptions);
        }
        QObject::connect(
            &formIVOK, &ivok::TFormIVOK::EndProgramRequested, &app, [] { QApplication::exit(0); },
            Qt::QueuedConnection);

        formIVOK.show();
        return app.exec();
    } catch (const std::exception& error) {
        ivok::ReportEscapedException(error.what());
    } catch (...) {
        ivok::ReportEscapedException("Unknown error");
    }
    return 1;
}
