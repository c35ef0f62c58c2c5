// SPDX-License-Identifier: GPL-2.0-or-later
#include "session_log.h"

#include <cstdio>
#include <ctime>

namespace ivok {

// Produces the pieces of a session log: the clock reading for its start or end, a file name built
// from the login and two such readings, and the text to write. LogFileName passes the login
// through SafeLogLogin but takes both records as they are, so MakeDateTime has to fill them
// beforehand. No state is kept between calls and nothing here opens a file.
void MakeDateTime(TDateTime& record) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    record.Day = static_cast<std::uint16_t>(local.tm_mday);
    record.Month = static_cast<std::uint16_t>(local.tm_mon + 1);
    record.Hour = static_cast<std::uint16_t>(local.tm_hour);
    record.Minute = static_cast<std::uint16_t>(local.tm_min);
}

std::string SafeLogLogin(std::string_view login) {
    std::string safe(login);
    // Explicit ranges keep the result independent of the locale; bytes above 127 fall outside
    // them. The length stays the same: "a/b" gives "a_b".
    for (char& c : safe) {
        const bool kept = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                          (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == '.';
        if (!kept) {
            c = '_';
        }
    }
    return safe;
}

std::string LogFileName(std::string_view login, const TDateTime& start, const TDateTime& end) {
    char times[64];
    // Even with five digits in each of the eight fields this takes 56 characters plus the
    // terminator, so 64 bytes suffice.
    std::snprintf(times, sizeof times, " - %02d-%02d %02d.%02d - %02d-%02d %02d.%02d.txt",
                  start.Month, start.Day, start.Hour, start.Minute, end.Month, end.Day, end.Hour,
                  end.Minute);
    std::string name = "Ivok - ";
    name += SafeLogLogin(login);
    name += times;
    return name;
}

std::string LogContents(const std::vector<std::string>& buffer,
                        const std::vector<std::string>& windowLines) {
    std::size_t total = 0;
    for (const auto& line : buffer) {
        // The 2 is for CR LF, so the reservation is exact: "ab" and "c" need 4 + 3 = 7 bytes.
        total += line.size() + 2;
    }
    for (const auto& line : windowLines) {
        total += line.size() + 2;
    }
    std::string contents;
    contents.reserve(total);
    for (const auto* lines : {&buffer, &windowLines}) {
        for (const auto& line : *lines) {
            contents += line;
            contents += "\r\n";
        }
    }
    return contents;
}

} // namespace ivok
