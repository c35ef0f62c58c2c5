// SPDX-License-Identifier: GPL-2.0-or-later
// The read marker in the conversation window: set when the window loses the activation at the
// bottom, shown only over newer lines, and the jump to the first unread line.
#include "support.h"
#include "text_in.h"
#include "text_marker.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace ivok {
namespace {

class TextInMarker : public testing::Test {
protected:
    void SetUp() override {
        Text.resize(300, 120);
        Text.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Text));
    }
    void Append(int count) {
        for (int i = 0; i < count; ++i) {
            Text.AppendText("line " + std::to_string(Next++), test::MakeLook(10, 0, fsNone));
        }
        Text.Flush();
        Text.verticalScrollBar()->setValue(Text.verticalScrollBar()->maximum());
    }
    // Another window becomes the active one, then this one again.
    void Deactivate() {
        Other.show();
        Other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
        Text.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Text));
    }
    TTextIn Text;
    TTextMarker* Marker = new TTextMarker(Text);
    QWidget Other;
    int Next = 0;
};

TEST_F(TextInMarker, DrawnOnlyOverNewLinesAndJumpedTo) {
    Append(30);
    EXPECT_FALSE(Marker->JumpToMarker());
    Deactivate();
    EXPECT_EQ(Marker->MarkerLine(), -1); // nothing new yet
    Append(5);
    EXPECT_EQ(Marker->MarkerLine(), 30);
    EXPECT_TRUE(Marker->JumpToMarker());
    EXPECT_EQ(Text.CursorPosition(), Text.PositionOf(31, 0));
    EXPECT_EQ(Text.LineText(31), "line 30");
    // Drawn across the window under the marked line, and under no other.
    Text.Flush();
    const QImage shot = Text.viewport()->grab().toImage();
    const QColor line = Text.palette().color(QPalette::Active, QPalette::Highlight);
    const auto ruled = [&](int y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) != line) {
                return false;
            }
        }
        return true;
    };
    const QRect marked = Text.CharacterRect(Text.PositionOf(30, 0));
    const QRect next = Text.CharacterRect(Text.PositionOf(31, 0));
    ASSERT_TRUE(marked.isValid() && next.isValid());
    EXPECT_TRUE(ruled(marked.bottom()));
    EXPECT_FALSE(ruled(next.bottom()));
    // Scrolled back when leaving again: the mark stays where it was.
    Text.verticalScrollBar()->setValue(0);
    Deactivate();
    EXPECT_EQ(Marker->MarkerLine(), 30);
    Text.ClearAll();
    EXPECT_EQ(Marker->MarkerLine(), -1);
}

} // namespace
} // namespace ivok
