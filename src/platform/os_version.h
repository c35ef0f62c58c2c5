// The OS version text shown on the About page, and the two flags the scrolling keys read.
// The text window shows its true end, so the program behaves as on the platform that needs no
// end adjustment: the Windows-2000 flag is up and the Windows-95 flag is down.
#pragma once

#include <string>

namespace ivok {

struct TOsVersion {
    std::string Text; // Windows-1252
    bool Win95 = false;
    bool Win2000 = true;
};

// "<name>   [<version>]", the form of the text on every system.
std::string BuildOsVersionText(const std::string& name, const std::string& version);

// This system's name and kernel version from QSysInfo.
TOsVersion ReadOsVersion();

} // namespace ivok
