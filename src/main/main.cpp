// The program entry: the application titled "IVOK 0.3.10", its windows created once in their
// order (the main window first), then the event loop.
#include "application.h"
#include "away.h"
#include "insert.h"
#include "ivok.h"
#include "name.h"
#include "newbutton.h"
#include "options.h"
#include "options_bridge.h"
#include "select.h"

#include <QDir>
#include <QFile>
#include <exception>

int main(int argc, char** argv) {
    try {
        ivok::TApplication app(argc, argv);
        const std::string programDirectory = QFile::encodeName(QDir::currentPath()).toStdString();

        ivok::TFormIVOK formIVOK(programDirectory);
        ivok::TFormOptions formOptions(formIVOK.Settings(), formIVOK.Core().HandOverMain,
                                       formIVOK.OsVersion().Text, &formIVOK);
        ivok::TFormSelection formSelection(&formIVOK);
        ivok::TFormName formName(&formIVOK);
        ivok::TFormOptionsInsert formOptionsInsert(&formIVOK);
        ivok::TFormAway formAway;
        ivok::TFormNB formNB(&formIVOK);
        formIVOK.SetDialogs(&formSelection, &formName, &formAway);
        formOptions.SetNameDialog(&formName);
        ivok::ConnectOptionsDialog(formIVOK, formOptions);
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
