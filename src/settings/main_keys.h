// SPDX-License-Identifier: GPL-2.0-or-later
// Two programs on one settings folder: what this process last agreed with the file about each
// key of "Main" that the preferences write, so that a write of the preferences changes only
// what this process changed, and keeps what another program wrote meanwhile.
#pragma once

#include "settings.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ivok {

// The keys of "Main" that the preferences are written to, with their texts, in writing order.
std::vector<std::pair<const char*, std::string>> MainKeyTexts(const TMainParam& param);

// Whether a key holds a list of names, which two programs may each add to.
bool IsNameListKey(std::string_view key);

// The list another program left in the file, with this process's own additions and removals
// since `base` applied to it; names compare without regard to case.
NameList MergeNames(const NameList& base, const NameList& mine, const NameList& theirs);

class TMainKeys {
public:
    // What the file held (nothing: missing) and what the record said, when they last agreed.
    // Ahead: the file holds more than the record, names another program added to a list.
    struct Agreed {
        std::optional<std::string> File;
        std::string Mine;
        bool Ahead = false;
    };

    // A read: the file and the record now agree on every key.
    void Read(const std::string& key, std::optional<std::string> file, std::string mine);
    // What the file is to hold for a key (it may be what it holds already), or nothing when it
    // is to keep what another program wrote there, because this process did not change that
    // key. `current` is what the file holds now. A key the process never read is written as
    // the record says.
    std::optional<std::string> Plan(const std::string& key, const std::string& mine,
                                    const std::optional<std::string>& current) const;
    // The file now holds `file`, the text the plan gave.
    void Settled(const std::string& key, const std::string& file, const std::string& mine);

private:
    std::map<std::string, Agreed> Keys;
};

} // namespace ivok
