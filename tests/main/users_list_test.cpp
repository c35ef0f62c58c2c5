// SPDX-License-Identifier: GPL-2.0-or-later
#include "users_list.h"

#include <QImage>
#include <gtest/gtest.h>

namespace ivok {
namespace {

TEST(UsersRows, RowTextCarriesTheAwayAndHereDigits) {
    struct Case {
        _user User;
        bool AwayMark;
        std::string Row;
    };
    const Case cases[] = {
        {{"ann", "Hall", "0s"}, false, "ann01"},  // own row: never italic
        {{"ann", "Cellar", "0s"}, true, "ann11"}, // own row while away
        {{"bob", "Hall", "3m"}, false, "bob01"},
        {{"bob", "Hall", "*Away*"}, false, "bob11"},
        {{"cid", "Cellar", "0s"}, false, "cid00"},
        {{"dee", "-HIDDENCHANNEL-", "*Away*"}, false, "dee10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserRowText(c.User, "ann", c.AwayMark, "Hall"), c.Row) << c.Row;
    }
}

TEST(UsersRows, LookFollowsTheDigitsAndTheAwayMark) {
    const TColor bg = 0xEEFFEE;
    const TColor away = 0x99CCFF;
    struct Case {
        const char* Row;
        bool AwayMark;
        TColor Background;
        bool Italic;
        const char* Text;
    };
    const Case cases[] = {
        {"bob01", false, bg, false, "bob"}, {"bob11", false, away, false, "bob"},
        {"bob00", false, bg, true, "bob"},  {"bob01", true, away, false, "bob"},
        {"bob10", true, away, true, "bob"},
    };
    for (const Case& c : cases) {
        const TRowLook look = RowLook(QString::fromLatin1(c.Row), c.AwayMark, bg, away);
        EXPECT_EQ(look.Background, QColor(c.Background & 0xFF, (c.Background >> 8) & 0xFF,
                                          (c.Background >> 16) & 0xFF))
            << c.Row;
        EXPECT_EQ(look.Italic, c.Italic) << c.Row;
        EXPECT_EQ(look.Text, QString::fromLatin1(c.Text));
    }
}

TEST(UsersList, RowsAreSortedWithoutRegardToCase) {
    TListBoxMC list;
    for (const char* row : {"bob00", "Anna01", "ann01", "Zed00", "carl11"}) {
        list.AddRow(QString::fromLatin1(row));
    }
    EXPECT_EQ(list.Rows(), (QStringList{"ann01", "Anna01", "bob00", "carl11", "Zed00"}));
}

TEST(UsersList, RowsAreDrawnOnTheirBackgroundFourteenPixelsHigh) {
    TListBoxMC list;
    TStyleParam style;
    style.Background = 0xEEFFEE;
    style.AwayColor = 0x0000FF; // red
    bool away = false;
    list.AwaySource = [&] { return away; };
    list.StyleSource = [&]() -> const TStyleParam& { return style; };
    list.AddRow("ann01");
    list.AddRow("bob11");
    list.resize(82, 100);
    list.show();
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), TListBoxMC::kRowHeight);
    const auto pixelAt = [&](int row) {
        const QRect rect = list.visualItemRect(list.item(row));
        const QImage image = list.viewport()->grab().toImage();
        return QColor(image.pixel(rect.left() + 2, rect.top() + 1));
    };
    EXPECT_EQ(pixelAt(0), QColor(0xEE, 0xFF, 0xEE));
    EXPECT_EQ(pixelAt(1), QColor(255, 0, 0));
    away = true;
    EXPECT_EQ(pixelAt(0), QColor(255, 0, 0));
}

} // namespace
} // namespace ivok
