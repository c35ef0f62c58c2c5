// SPDX-License-Identifier: GPL-2.0-or-later
// Session log files: the start and end records, the file name and the file contents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

// Day, month, hour and minute; year and seconds are not kept.
struct TDateTime {
    std::uint16_t Day = 0;
    std::uint16_t Month = 0;
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    bool operator==(const TDateTime&) const = default;
};

// Fills the record from the current local date and time.
void MakeDateTime(TDateTime& record);

// Every character of a login that is not a letter, digit, "-", "_" or "." becomes "_", so a
// name sent by the server can never point outside the log folder.
std::string SafeLogLogin(std::string_view login);

// "Ivok - <login> - MM-DD hh.mm - MM-DD hh.mm.txt"
std::string LogFileName(std::string_view login, const TDateTime& start, const TDateTime& end);

// The file contents: every buffered line, then every window line, each ending CR LF.
std::string LogContents(const std::vector<std::string>& buffer,
                        const std::vector<std::string>& windowLines);

} // namespace ivok
