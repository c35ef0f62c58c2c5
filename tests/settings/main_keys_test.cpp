// SPDX-License-Identifier: GPL-2.0-or-later
// What a write of the preferences puts in each key of "Main" when another program may have
// written the file since this process last read it.
#include "main_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ivok {
namespace {

TEST(MainKeys, EachKeyIsWrittenOnlyWhenThisProcessChangedIt) {
    using Text = std::optional<std::string>;
    struct Case {
        const char* what;
        const char* key;
        bool read;       // the process read the key before
        Text readFile;   // what the file held then
        std::string was; // what the record said then
        std::string mine;
        Text current; // what the file holds now
        Text expected;
    };
    const Case cases[] = {
        {"never read: the record", "AutoLog", false, {}, "", "no", "yes", "no"},
        {"missing now: the record", "AutoLog", true, "no", "no", "no", std::nullopt, "no"},
        {"nobody else wrote: the record", "AutoLog", true, "no", "no", "yes", "no", "yes"},
        {"nobody else wrote, old form: the record's form", "AutoLog", true, "Yes", "yes", "yes",
         "Yes", "yes"},
        {"another wrote, unchanged here: theirs stays", "AutoLog", true, "no", "no", "no", "yes",
         std::nullopt},
        {"both changed: the record", "KeepAlive", true, "0,x", "0,x", "7,x", "5,x", "7,x"},
        {"list changed on both sides: merged", "AllConfigurations", true, "C_a", "C_a", "C_a,C_m",
         "C_a,C_t", "C_a,C_t,C_m"},
        {"list unchanged here: theirs stays", "AllStyles", true, "S_a", "S_a", "S_a", "S_a,S_t",
         std::nullopt},
    };
    for (const Case& c : cases) {
        TMainKeys keys;
        if (c.read) {
            keys.Read(c.key, c.readFile, c.was);
        }
        EXPECT_EQ(keys.Plan(c.key, c.mine, c.current), c.expected) << c.what;
    }
}

TEST(MainKeys, AMergedListIsNotUndoneByTheNextWrite) {
    TMainKeys keys;
    keys.Read("AllConfigurations", "C_a", "C_a");
    const std::optional<std::string> merged = keys.Plan("AllConfigurations", "C_a,C_m", "C_a,C_t");
    ASSERT_EQ(merged, "C_a,C_t,C_m");
    keys.Settled("AllConfigurations", *merged, "C_a,C_m");
    // The record still lacks C_t: written again unchanged, the file keeps it.
    EXPECT_EQ(keys.Plan("AllConfigurations", "C_a,C_m", *merged), std::nullopt);
    // A later change here is merged again.
    EXPECT_EQ(keys.Plan("AllConfigurations", "C_m", *merged), "C_t,C_m");
}

TEST(MainKeys, MergeNamesKeepsBothSidesChanges) {
    struct Case {
        const char* what;
        NameList base, mine, theirs, expected;
    };
    const Case cases[] = {
        {"added on both sides", {"C_a"}, {"C_a", "C_m"}, {"C_a", "C_t"}, {"C_a", "C_t", "C_m"}},
        {"removed here", {"C_a", "C_b"}, {"C_a"}, {"C_a", "C_b", "C_t"}, {"C_a", "C_t"}},
        {"removed there", {"C_a", "C_b"}, {"C_a", "C_b", "C_m"}, {"C_a"}, {"C_a", "C_m"}},
        {"the same name added twice, other case",
         {"C_a"},
         {"C_a", "C_x"},
         {"C_a", "c_X"},
         {"C_a", "c_X"}},
        {"renamed here", {"C_a", "C_b"}, {"C_a", "C_new"}, {"C_a", "C_b"}, {"C_a", "C_new"}},
        {"everything removed gives one empty item", {"C_a"}, {}, {"C_a"}, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MergeNames(c.base, c.mine, c.theirs), c.expected) << c.what;
    }
}

} // namespace
} // namespace ivok
