// SPDX-License-Identifier: GPL-2.0-or-later
#include "os_version.h"

#include "widget_text.h"

#include <QString>
#include <QSysInfo>

namespace ivok {

// Joins the system's product name and kernel version, converted to Windows-1252, into one line
// such as "Name   [6.1.0]", with three spaces before the bracket.
std::string BuildOsVersionText(const std::string& name, const std::string& version) {
    return name + "   [" + version + "]";
}

TOsVersion ReadOsVersion() {
    TOsVersion os;
    os.Text = BuildOsVersionText(FromQString(QSysInfo::prettyProductName()),
                                 FromQString(QSysInfo::kernelVersion()));
    return os;
}

} // namespace ivok
