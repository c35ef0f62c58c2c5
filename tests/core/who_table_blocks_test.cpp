// SPDX-License-Identifier: GPL-2.0-or-later
// A user table that does not come in one read: its rows reach the roster up to the table's
// closing sentence, wherever the reads end, and what follows that sentence is shown.
#include "fakes.h"
#include "who_table.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ivok::test {
namespace {

using Texts = std::vector<std::string>;

std::vector<TWhoRow> Rows(int count) {
    std::vector<TWhoRow> rows;
    for (int i = 0; i < count; ++i) {
        char login[16];
        std::snprintf(login, sizeof login, "u%05d", i);
        rows.push_back({login, i % 3 == 0 ? "Red" : "Hall", "0s"});
    }
    return rows;
}

std::vector<_user> Users(const std::vector<TWhoRow>& rows) {
    std::vector<_user> users;
    for (const TWhoRow& row : rows) {
        users.push_back({row.Login, row.Channel, row.Idle});
    }
    return users;
}

// Each line of `text` with the away time stamp in front.
std::string Stamped(const std::string& text) {
    std::string stamped;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        stamped += "12:00:00 " + text.substr(pos, end + 1 - pos);
        pos = end + 1;
    }
    return stamped;
}

struct SplitCase {
    const char* Name;
    bool Away;
};

class CoreWhoTableSplit : public testing::TestWithParam<SplitCase> {};

// Every byte of the table is once the end of a read: inside the header, the rule, a row or the
// closing sentence, and between any two of them.
TEST_P(CoreWhoTableSplit, EveryBoundaryGivesTheWholeTable) {
    const std::vector<TWhoRow> rows = Rows(3);
    std::string after = "<bob> after the table\r\n";
    std::string text = WhoTable(rows) + after;
    if (GetParam().Away) {
        text = Stamped(text);
        after = Stamped(after);
    }
    for (std::size_t split = 1; split < text.size(); ++split) {
        CoreRig rig;
        rig.LogIn();
        if (GetParam().Away) {
            rig.Read("<Qel> You are away\r\n");
            rig.View.Lines.clear();
        }
        rig.Core.WhoKey();
        rig.Read(text.substr(0, split));
        rig.Read(text.substr(split));
        EXPECT_EQ(rig.Core.Users(), Users(rows)) << "split at " << split;
        EXPECT_EQ(rig.View.Shown(), Texts{after.substr(0, after.size() - 2)})
            << "split at " << split;
        EXPECT_FALSE(rig.Core.WhoTableOpen()) << "split at " << split;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreWhoTableSplit,
                         testing::Values(SplitCase{"present", false}, SplitCase{"away", true}),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             return info.param.Name;
                         });

TEST(CoreWhoTableLarge, TenThousandRowsInFullReads) {
    CoreRig rig;
    rig.Core.UsersListShown(true);
    rig.LogIn();
    rig.Core.WhoKey();
    const std::vector<TWhoRow> rows = Rows(10000);
    // Receive takes it in reads of at most 16 383 bytes, each ending where it falls.
    rig.Read(WhoTable(rows) + "<bob> hi\r\n");
    EXPECT_EQ(rig.Core.Users(), Users(rows));
    EXPECT_EQ(rig.View.Shown(), Texts{"<bob> hi"});
    // The users window shows the table as it grows and once it is whole.
    EXPECT_GT(rig.View.Fills, 1);
}

TEST(CoreWhoTableLarge, TheBootCommandGoesOnceForATableInManyReads) {
    CoreRig rig;
    rig.Connect();
    rig.Read("<Qel> Welcome, ann!\r\n");
    rig.Conn.Sent.clear();
    const std::string table = WhoTable(Rows(2000));
    for (std::size_t at = 0; at < table.size(); at += 1000) {
        rig.Read(table.substr(at, 1000));
    }
    EXPECT_EQ(rig.Conn.Sent, std::vector<std::string>{"boot\r\n"});
    EXPECT_EQ(rig.Core.Users().size(), 2000u);
}

// The header, the rule and the first row: a table not ended yet.
std::string TableStart() {
    const std::string table = WhoTable(Rows(2));
    std::size_t end = 0;
    for (int line = 0; line < 3; ++line) {
        end = table.find('\n', end) + 1;
    }
    return table.substr(0, end);
}

TEST(CoreWhoTableEnds, AtADisconnectionOrASessionStart) {
    CoreRig rig;
    rig.LogIn();
    rig.Core.WhoKey();
    rig.Read(TableStart());
    EXPECT_TRUE(rig.Core.WhoTableOpen());
    rig.Core.ClientSocketDisconnect();
    EXPECT_FALSE(rig.Core.WhoTableOpen());

    rig.LogIn();
    rig.Core.WhoKey();
    rig.Read(TableStart());
    EXPECT_TRUE(rig.Core.WhoTableOpen());
    rig.Core.RunSession("C_Home");
    EXPECT_FALSE(rig.Core.WhoTableOpen());
}

} // namespace
} // namespace ivok::test
