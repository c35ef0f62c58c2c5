// SPDX-License-Identifier: GPL-2.0-or-later
// The server's user table as the tests and the benchmarks send it: the header the client
// knows, a rule, one row per user in the fixed columns, and the closing count.
#pragma once

#include "roster.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ivok::test {

struct TWhoRow {
    std::string Login;
    std::string Channel = "Hall";
    std::string Idle = "0s";
};

// One row with its line end: login, group, channel and idle begin at columns 0, 9, 18 and 27;
// a field longer than its column pushes the rest along, as a server's would.
inline std::string WhoRow(const TWhoRow& row) {
    auto pad = [](std::string text, std::size_t width) {
        text.resize(std::max(text.size(), width), ' ');
        return text;
    };
    return pad(row.Login, 9) + pad("users", 9) + pad(row.Channel, 9) + pad(row.Idle, 7) +
           "1:00   -  host.example\r\n";
}

// The header line and its rule, as they open every table.
inline std::string WhoHeader() {
    return std::string(kWhoTableHeader) + "\r\n" + std::string(kWhoTableHeader.size(), '-') +
           "\r\n";
}

inline std::string WhoTable(const std::vector<TWhoRow>& rows) {
    std::string table = WhoHeader();
    for (const TWhoRow& row : rows) {
        table += WhoRow(row);
    }
    return table + "<Qel> There are " + std::to_string(rows.size()) + " users.\r\n";
}

} // namespace ivok::test
