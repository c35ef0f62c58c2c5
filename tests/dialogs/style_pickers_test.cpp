// SPDX-License-Identifier: GPL-2.0-or-later
#include "modal_answers.h"
#include "style_pickers.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

// Runs the real colour and font dialogs through TDialogPickers, with queued answers that look at
// what a dialog shows on opening, change it, and accept or reject. Both tests pick twice with the
// same pickers object, because what matters is how the second opening relates to the first: with
// no colour asked for, the colour dialog keeps the last pick, while the font dialog follows the
// font it is given. A rejected dialog gives back nullopt.
TEST(StylePickersTest, ColourDialogStartsWhereAskedOrWhereItWasLeft) {
    TDialogPickers pickers(nullptr);
    TModalAnswers answers;
    QColor shown;
    answers.Then([&](QDialog& dialog) {
        shown = static_cast<QColorDialog&>(dialog).currentColor();
        static_cast<QColorDialog&>(dialog).setCurrentColor(QColor(10, 20, 30));
        dialog.accept();
    });
    EXPECT_EQ(pickers.PickColor(QColor(255, 0, 0)), std::optional<QColor>(QColor(10, 20, 30)));
    EXPECT_EQ(shown, QColor(255, 0, 0));

    answers.Then([&](QDialog& dialog) {
        shown = static_cast<QColorDialog&>(dialog).currentColor();
        dialog.reject();
    });
    EXPECT_EQ(pickers.PickColor(std::nullopt), std::nullopt);
    EXPECT_EQ(shown, QColor(10, 20, 30)); // the colour picked last
    // Red goes in the lowest byte and blue in the highest: 0x11, 0x22, 0x33 becomes 0x332211.
    EXPECT_EQ(FromQColor(QColor(0x11, 0x22, 0x33)), 0x332211u);
}

// The two picks differ in size, weight and slant, so anything carried over from the first would
// show in the second: it ends at 17 points italic, and the next asks for 9 points bold.
TEST(StylePickersTest, FontDialogOffersFixedPitchFacesAndOpensOnTheFontAsked) {
    TDialogPickers pickers(nullptr);
    TModalAnswers answers;
    EXPECT_TRUE(pickers.FontDialog()->testOption(QFontDialog::MonospacedFonts));
    answers.Then([](QDialog& dialog) {
        auto& fonts = static_cast<QFontDialog&>(dialog);
        // Starts from the dialog's current font and changes only size and slant, so the face stays
        // one the dialog has already accepted.
        QFont font = fonts.currentFont();
        font.setPointSize(17);
        font.setItalic(true);
        fonts.setCurrentFont(font);
        dialog.accept();
    });
    // The fixed-pitch face the system names, which stands for a face the dialog lists.
    QFont asked(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    asked.setPointSize(12);
    const std::optional<QFont> first = pickers.PickFont(asked);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pointSize(), 17);

    // The next pick opens where it is asked to, not where the last one ended.
    QFont shown;
    answers.Then([&](QDialog& dialog) {
        shown = static_cast<QFontDialog&>(dialog).currentFont();
        dialog.reject();
    });
    asked.setPointSize(9);
    asked.setBold(true);
    EXPECT_EQ(pickers.PickFont(asked), std::nullopt);
    EXPECT_EQ(shown.pointSize(), 9);
    EXPECT_TRUE(shown.bold());
    // Italic was set in the first pick and not asked for in the second, so it must be gone.
    EXPECT_FALSE(shown.italic());
    EXPECT_TRUE(answers.AllUsed());
}

} // namespace
} // namespace ivok::test
