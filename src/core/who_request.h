// SPDX-License-Identifier: GPL-2.0-or-later
// The user table the core asked the server for: asked or not, by the who key or not, and how
// far its rows have come. The table's header, rows and closing sentence move it along; a new
// session or a lost connection ends it.
#pragma once

#include <cstddef>

namespace ivok {

class TWhoRequest {
public:
    // A table was asked for and its header has not come yet.
    bool Expected() const { return Asked; }
    // Its rows are still arriving (in the next block, too).
    bool RowsOpen() const { return Rows; }
    // It was asked for with the who key (no boot command after it).
    bool AskedByKey() const { return ByKey; }
    // Lines of the table still to pass over before its rows (the rule under the header).
    std::size_t& LinesToSkip() { return Skip; }

    // The welcome asks for the table.
    void AskedAtLogin() { Asked = true; }
    // The who key asks for it, unless one is on its way already: true when it is asked now.
    bool AskByKey() {
        if (Asked) {
            return false;
        }
        Asked = true;
        ByKey = true;
        return true;
    }
    // The header came: the rows follow, after the rule.
    void HeaderRead() {
        Asked = false;
        Rows = true;
        Skip = 1;
    }
    // The closing sentence came.
    void RowsEnded() { Rows = false; }
    // After a table was read: true when the who key asked for it. The key is forgotten.
    bool TakeAskedByKey() {
        const bool byKey = ByKey;
        ByKey = false;
        return byKey;
    }
    // A new session: no rows go on from the previous connection, no key press is remembered.
    void NewSession() {
        ByKey = false;
        Rows = false;
    }

private:
    bool Asked = false;
    bool ByKey = false;
    bool Rows = false;
    std::size_t Skip = 0;
};

} // namespace ivok
