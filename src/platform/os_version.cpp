// SPDX-License-Identifier: GPL-2.0-or-later
#include "os_version.h"

#include "cp1252.h"

#include <QString>
#include <QSysInfo>

namespace ivok {

std::string BuildOsVersionText(const std::string& name, const std::string& version) {
    return name + "   [" + version + "]";
}

TOsVersion ReadOsVersion() {
    TOsVersion os;
    os.Text = BuildOsVersionText(Utf8ToCp1252(QSysInfo::prettyProductName().toStdString()),
                                 Utf8ToCp1252(QSysInfo::kernelVersion().toStdString()));
    return os;
}

} // namespace ivok
