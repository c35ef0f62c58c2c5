// SPDX-License-Identifier: GPL-2.0-or-later
#include "font_registration.h"

#include "widget_text.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace ivok {

// Keeps at most one font file registered with Qt, with the id as the only state. Register
// withdraws the earlier file first, so a failed attempt leaves none registered, and -1 makes a
// further Withdraw do nothing.
bool TFontRegistration::Register(const std::string& programDirectory) {
    Withdraw();
    const QDir dir(ToQString(programDirectory));
    const QString path = dir.filePath(QString::fromLatin1(kFileName));
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    Id = QFontDatabase::addApplicationFont(path);
    return Id >= 0;
}

void TFontRegistration::Withdraw() {
    if (Id >= 0) {
        QFontDatabase::removeApplicationFont(Id);
    }
    Id = -1;
}

QStringList TFontRegistration::Families() const {
    return Id >= 0 ? QFontDatabase::applicationFontFamilies(Id) : QStringList();
}

} // namespace ivok
