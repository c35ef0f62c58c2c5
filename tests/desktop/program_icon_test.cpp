// SPDX-License-Identifier: GPL-2.0-or-later
// The program's icon at the smallest size desktops use: a bubble with three white dots and a
// transparent background, not a blank or missing picture.
#include "program_icon.h"

#include <QImage>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

TEST(ProgramIconTest, SixteenPixelsShowTheBubbleAndItsDots) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(16, 16));
    const struct {
        const char* Where;
        QPoint At;
        bool Opaque;
        bool White;
    } cases[] = {
        {"corner outside the bubble", {15, 15}, false, false},
        {"above the bubble", {8, 0}, false, false},
        {"bubble between two dots", {6, 7}, true, false},
        {"first dot", {3, 6}, true, true},
        {"middle dot", {8, 7}, true, true},
        {"last dot", {12, 6}, true, true},
        {"tail", {4, 13}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Where);
        const QColor pixel = image.pixelColor(c.At);
        EXPECT_EQ(pixel.alpha() == 255, c.Opaque);
        EXPECT_EQ(pixel == QColor(Qt::white), c.White);
    }
}

} // namespace
} // namespace ivok::test
