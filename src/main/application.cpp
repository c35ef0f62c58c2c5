#include "application.h"

#include "message_box.h"
#include "system_signals.h"

#include <exception>

namespace ivok {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(kApplicationTitle));
    setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportEscapedException(error.what());
    } catch (...) {
        ReportEscapedException("Unknown error");
    }
    return false;
}

void ReportEscapedException(const char* what) {
    ExclamationBeep();
    ShowStandardError(nullptr, QString::fromLocal8Bit(what));
}

} // namespace ivok
