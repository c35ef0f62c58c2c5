// SPDX-License-Identifier: GPL-2.0-or-later
#include "users_list.h"

#include <QImage>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// A row is the name, an away digit and a here digit. For other users the first is 1 when the third
// field is "*Away*", the second when their channel is the given one. The own row takes its away
// digit from the mark instead, and its here digit stays 1 even in another channel: "ann" in Cellar
// with the mark set gives "ann11".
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

// A leading 1 of the two digits gives the away background, and so does the away mark whatever that
// digit says. A second digit of 0 makes the name italic. The digits themselves are cut from the
// shown text.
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
        // Unpacks 0x00BBGGRR, lowest byte first: 0x99CCFF becomes red 0xFF, green 0xCC, blue 0x99.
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
    // The digits take part in the comparison: "ann01" precedes "Anna01" because '0' sorts before
    // 'a'. A comparison by case would put "Anna01" and "Zed00" first.
    EXPECT_EQ(list.Rows(), (QStringList{"ann01", "Anna01", "bob00", "carl11", "Zed00"}));
}

TEST(UsersList, RowsAreDrawnOnTheirBackgroundFourteenPixelsHigh) {
    TListBoxMC list;
    TStyleParam style;
    style.Background = 0xEEFFEE;
    style.AwayColor = 0x0000FF; // red
    bool away = false;
    // The list asks these two functions for the mark and the style, so a change to the locals
    // shows in the next drawing without adding the rows again.
    list.AwaySource = [&] { return away; };
    list.StyleSource = [&]() -> const TStyleParam& { return style; };
    list.AddRow("ann01");
    list.AddRow("bob11");
    list.resize(82, 100);
    list.show();
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), TListBoxMC::kRowHeight);
    // Draws the list afresh on each call and samples a point near the row's top left corner, where
    // background is expected rather than a letter. List coordinates serve directly as image
    // pixels, which needs a device pixel ratio of 1.
    const auto pixelAt = [&](int row) {
        const QRect rect = list.visualItemRect(list.item(row));
        const QImage image = list.viewport()->grab().toImage();
        return QColor(image.pixel(rect.left() + 2, rect.top() + 1));
    };
    EXPECT_EQ(pixelAt(0), QColor(0xEE, 0xFF, 0xEE));
    EXPECT_EQ(pixelAt(1), QColor(255, 0, 0));
    away = true;
    // The row still ends in "01"; the mark alone turns it red.
    EXPECT_EQ(pixelAt(0), QColor(255, 0, 0));
}

// Preferred is the style's own text colour. It is kept while it stands out enough from Background;
// otherwise Expected is black or white, whichever contrasts more.
struct RowColourCase {
    const char* Name;
    QColor Background;
    QColor Preferred;
    QColor Expected;
};

TEST(UsersRows, NamesAreReadableOnEveryBackground) {
    const RowColourCase cases[] = {
        {"blackOnWhiteKept", Qt::white, Qt::black, Qt::black},
        {"blueOnWhiteKept", Qt::white, QColor(0, 0, 255), QColor(0, 0, 255)},
        {"blackOnNightGivesWhite", QColor(0x20, 0x20, 0x40), Qt::black, Qt::white},
        {"yellowOnNightKept", QColor(0x20, 0x20, 0x40), QColor(255, 255, 0), QColor(255, 255, 0)},
        {"whiteOnPaleGivesBlack", QColor(0xEE, 0xFF, 0xEE), Qt::white, Qt::black},
        {"greyOnGreyGivesBlack", QColor(0xA0, 0xA0, 0xA0), QColor(0x90, 0x90, 0x90), Qt::black},
        {"greyOnDarkGreyGivesWhite", QColor(0x50, 0x50, 0x50), QColor(0x60, 0x60, 0x60), Qt::white},
    };
    for (const RowColourCase& c : cases) {
        EXPECT_EQ(RowTextColour(c.Background, c.Preferred), c.Expected) << c.Name;
    }
    // The two ends of the scale: black on white gives (1 + 0.05) / (0 + 0.05) = 21, and a colour
    // on itself gives 1.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(Qt::red, Qt::red), 1.0, 0.01);
}

TEST(UsersList, NamesOnADarkStyleAreDrawnInALightColour) {
    // AwaySource stays unset here, so the red of the second row comes from its digit alone.
    TListBoxMC list;
    TStyleParam style;
    style.Background = 0x402020; // #202040
    style.AwayColor = 0x0000FF;  // red
    // Categories count from 1 and the array from 0, hence the - 1. This look supplies the
    // preferred colour of the names, here black, which is unreadable on the dark background.
    style.Looks[tcDefault - 1].Color = 0x000000;
    list.StyleSource = [&]() -> const TStyleParam& { return style; };
    list.AddRow("ann01");
    list.AddRow("bob11");
    list.resize(82, 100);
    list.show();
    EXPECT_EQ(list.LookOf(0).Foreground, QColor(Qt::white));
    // The away row keeps its mark: its own background, with a name readable on it.
    EXPECT_EQ(list.LookOf(1).Background, QColor(255, 0, 0));
    const QImage image = list.viewport()->grab().toImage();
    const QRect rect = list.visualItemRect(list.item(0));
    int light = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // The background #202040 has a lightness of 48, far below 200, so what is counted can
            // only be strokes of the name. Asking for a handful of pixels leaves room for smoothed
            // edges.
            light += QColor(image.pixel(x, y)).lightness() > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 5);
    style.Looks[tcDefault - 1].Color = 0x00FFFF; // yellow
    // Yellow reads well on the dark background, so it is kept, and LookOf picks up the changed
    // style at once.
    EXPECT_EQ(list.LookOf(0).Foreground, QColor(255, 255, 0));
}

} // namespace
} // namespace ivok
