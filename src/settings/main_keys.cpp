// SPDX-License-Identifier: GPL-2.0-or-later
#include "main_keys.h"

#include "value_forms.h"

#include <algorithm>

namespace ivok {

namespace {

// Decides what each "Main" key should hold when two processes share one settings file, by
// comparing three texts: the one last agreed, this process's present one and the file's present
// one. Read stores the agreed pair, Plan compares against it without changing it, and Settled
// stores the new pair once the planned text is in the file. Name lists are merged name by name;
// for other keys a change made here wins. Names match with only A to Z folded, whatever the
// locale.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto fold = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return fold(x) == fold(y);
    });
}

bool Holds(const NameList& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(),
                       [name](const std::string& item) { return SameName(item, name); });
}

} // namespace

// CompletionMode follows TellKey alone: VK_TAB gives "1", matching TSettings::ReadMainParam, which
// sets TellKey to VK_TAB for "1". A list pointer that is null gives an empty text.
std::vector<std::pair<const char*, std::string>> MainKeyTexts(const TMainParam& p) {
    return {
        {"DefaultConfiguration", p.DefaultConfiguration},
        {"Autorun", forms::FormatFlag(p.Autorun)},
        {"AskforLog", forms::FormatFlag(p.AskforLog)},
        {"AutoLog", forms::FormatFlag(p.AutoLog)},
        {"UseESC", forms::FormatFlag(p.UseESC)},
        {"LoginWin", forms::FormatFlag(p.LoginWin)},
        {"MoveAllWin", forms::FormatFlag(p.MoveAllWin)},
        {"AwayWin", forms::FormatFlag(p.AwayWin)},
        {"ShowStatus", forms::FormatFlag(p.ShowStatus)},
        {"KeepAlive", forms::FormatKeepAlive(p.KeepAliveMinutes, p.KeepAliveCmd)},
        {"WavFile", p.WavFile},
        {"CompletionMode", p.TellKey == VK_TAB ? "1" : "2"},
        {"BeepMode", p.BeepMode == 1 ? "1" : "2"},
        {"UDMode", p.UDMode == 1 ? "1" : "2"},
        {"AllConfigurations", p.Configurations ? forms::FormatList(*p.Configurations) : ""},
        {"AllStyles", p.Styles ? forms::FormatList(*p.Styles) : ""},
    };
}

bool IsNameListKey(std::string_view key) {
    return key == "AllConfigurations" || key == "AllStyles";
}

NameList MergeNames(const NameList& base, const NameList& mine, const NameList& theirs) {
    NameList merged;
    for (const std::string& name : theirs) {
        // With base a,b, mine a and theirs a,b,c, the name b counts as removed here and is
        // dropped, while c is kept: the result is a,c.
        const bool removedHere = Holds(base, name) && !Holds(mine, name);
        if (!removedHere && !Holds(merged, name)) {
            merged.push_back(name);
        }
    }
    // Only names new since base are appended. A name that base and mine hold but theirs lacks was
    // removed by the other program and stays out.
    for (const std::string& name : mine) {
        if (!Holds(base, name) && !Holds(merged, name)) {
            merged.push_back(name);
        }
    }
    // The lists are never empty: an empty value reads as one empty item.
    if (merged.empty()) {
        merged.emplace_back();
    }
    return merged;
}

void TMainKeys::Read(const std::string& key, std::optional<std::string> file, std::string mine) {
    Keys[key] = {std::move(file), std::move(mine), false};
}

std::optional<std::string> TMainKeys::Plan(const std::string& key, const std::string& mine,
                                           const std::optional<std::string>& current) const {
    const auto seen = Keys.find(key);
    // With no current value there is nothing to keep or merge.
    if (seen == Keys.end() || !current) {
        return mine;
    }
    const Agreed& agreed = seen->second;
    // Nobody else wrote the key since: the record's text, also where only its form differs
    // ("Yes" read, "yes" written).
    if (!agreed.Ahead && current == agreed.File) {
        return mine;
    }
    if (mine == agreed.Mine) {
        return std::nullopt; // another program's change, not ours to undo
    }
    if (IsNameListKey(key)) {
        return forms::FormatList(MergeNames(forms::ParseList(agreed.Mine), forms::ParseList(mine),
                                            forms::ParseList(*current)));
    }
    return mine;
}

void TMainKeys::Settled(const std::string& key, const std::string& file, const std::string& mine) {
    // Ahead is set when, say, the file holds a,c and the record a. It keeps the next Plan from
    // taking its shortcut, which would write a and lose c.
    Keys[key] = {file, mine, file != mine};
}

} // namespace ivok
