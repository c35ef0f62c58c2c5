// SPDX-License-Identifier: GPL-2.0-or-later
// The server's user table as the window tests and the benchmarks send it: the header, a rule,
// one row per user in the fixed columns, and the closing count.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ivok::test {

inline constexpr std::string_view kWhoHeader =
    " Login    Group   Channel   Idle  On For C              From host";

struct TWhoRow {
    std::string Login;
    std::string Channel = "Hall";
    std::string Idle = "0s";
};

// One row, without its line end.
inline std::string WhoRow(const TWhoRow& row) {
    char text[128];
    std::snprintf(text, sizeof text, "%-8s %-8s %-8s %6s %6s   %-14s%s", row.Login.c_str(), "user",
                  row.Channel.c_str(), row.Idle.c_str(), "0:05", "", "localhost");
    return text;
}

inline std::string WhoTable(const std::vector<TWhoRow>& rows) {
    std::string table(kWhoHeader);
    table += "\r\n" + std::string(kWhoHeader.size(), '-') + "\r\n";
    for (const TWhoRow& row : rows) {
        table += WhoRow(row) + "\r\n";
    }
    return table + "<Qel> There are " + std::to_string(rows.size()) + " users.\r\n";
}

} // namespace ivok::test
