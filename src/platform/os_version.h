// SPDX-License-Identifier: GPL-2.0-or-later
// The OS version text shown on the About page.
#pragma once

#include <string>

namespace ivok {

struct TOsVersion {
    std::string Text; // Windows-1252
};

// "<name>   [<version>]", the form of the text on every system.
std::string BuildOsVersionText(const std::string& name, const std::string& version);

// This system's name and kernel version from QSysInfo.
TOsVersion ReadOsVersion();

} // namespace ivok
