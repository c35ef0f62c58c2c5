// SPDX-License-Identifier: GPL-2.0-or-later
// Links in the conversation window: the hand over an address only, a click gives the address,
// a drag over it selects and opens nothing, and the underline is painted under it alone.
#include "support.h"
#include "text_in.h"
#include "text_links.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace ivok {
namespace {

class TextInLinks : public testing::Test {
protected:
    void SetUp() override {
        Text.SetFontName("No Such Face Here");
        Text.resize(400, 120);
        Text.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Text));
        Text.AppendText("see https://x.org/a_(b). now", test::MakeLook(10, 0, fsNone));
        Text.Flush();
        QObject::connect(new TTextLinks(Text), &TTextLinks::LinkClicked,
                         [this](const QString& address) { Clicked.push_back(address); });
    }
    QPoint At(int column) const { return Text.CharacterRect(Text.PositionOf(1, column)).center(); }
    TTextIn Text;
    std::vector<QString> Clicked;
};

TEST_F(TextInLinks, TheHandShowsOverTheAddressOnly) {
    struct Case {
        int Column;
        Qt::CursorShape Shape;
    };
    // "see " is 0-3, the address 4-22, "." 23.
    const Case cases[] = {{1, Qt::IBeamCursor},         {4, Qt::PointingHandCursor},
                          {22, Qt::PointingHandCursor}, {23, Qt::IBeamCursor},
                          {26, Qt::IBeamCursor},        {10, Qt::PointingHandCursor}};
    for (const Case& c : cases) {
        QTest::mouseMove(Text.viewport(), At(c.Column));
        EXPECT_EQ(Text.viewport()->cursor().shape(), c.Shape) << c.Column;
    }
}

TEST_F(TextInLinks, AClickGivesTheAddressAndADragDoesNot) {
    QWidget* viewport = Text.viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, At(8));
    EXPECT_EQ(Clicked, (std::vector<QString>{"https://x.org/a_(b)"}));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, At(25));
    EXPECT_EQ(Clicked.size(), 1u);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, At(6));
    QTest::mouseMove(viewport, At(12));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, At(12));
    EXPECT_TRUE(Text.HasSelection());
    EXPECT_EQ(Clicked.size(), 1u);
}

TEST_F(TextInLinks, OnlyTheAddressIsUnderlined) {
    const QImage shot = Text.viewport()->grab().toImage();
    const qreal ascent = QFontMetricsF(Text.FontFor(test::MakeLook(10, 0, fsNone))).ascent();
    // Just under the baseline, where letters without a tail leave no ink of their own.
    const auto inkUnder = [&](int column) {
        const QRect box = Text.CharacterRect(Text.PositionOf(1, column));
        const QColor base = Text.viewport()->palette().color(QPalette::Base);
        const int y = box.top() + static_cast<int>(ascent) + 2;
        for (int x = box.left() + 1; x < box.right(); ++x) {
            if (shot.pixelColor(x, y) != base) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inkUnder(12));  // "x" in the address
    EXPECT_FALSE(inkUnder(25)); // "n" of "now"
}

} // namespace
} // namespace ivok
