// SPDX-License-Identifier: GPL-2.0-or-later
// The Highlights page: filled from the file at each showing of its dialog, written on Ok only,
// a bad expression refused with its reason, its controls named.
#include "highlights_page.h"
#include "modal_result.h"
#include "options_page_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// Drives the page inside its dialog through cycles of showing, editing and ending, then compares
// what the settings hold. Showing fills the page from the file, done(mrOk) writes the rules and
// done(mrCancel) drops them. Stored opens new settings on the same folder, so it sees what was
// written and not what the page remembers. TypeWord sends real key presses, so the page reacts to
// every partial word.
class HighlightsPageTest : public test::TOptionsPageRig<THighlightsPage> {
protected:
    THighlightRules Stored() const {
        TSettings fresh;
        fresh.OpenSettings(Folder());
        return ReadHighlightRules(fresh);
    }
    void TypeWord(const QString& text) {
        Page->Word->selectAll();
        // Needed as a step of its own: typing an empty string sends no keys and would leave the
        // old word.
        QTest::keyClick(Page->Word, Qt::Key_Backspace);
        QTest::keyClicks(Page->Word, text);
    }
};

TEST_F(HighlightsPageTest, StartsWithTheLoginRuleAndOkWrites) {
    Dialog.show();
    ASSERT_EQ(Page->Rules->count(), 1);
    EXPECT_EQ(Page->Rules->item(0)->text(), "(my login)");
    // The login rule has no word of its own to edit, so the field is off while it is selected.
    EXPECT_FALSE(Page->Word->isEnabled());
    Page->Add->click();
    TypeWord(QStringLiteral("pizza"));
    Page->Sound->setCurrentIndex(1);
    // Replaces the colour picker before the click, so no real colour dialog opens and waits.
    Page->PickColor = [](const QColor&) { return std::optional<QColor>(QColor(1, 2, 3)); };
    Page->Colour->click();
    EXPECT_EQ(Page->Rules->item(1)->text(), "pizza");
    Dialog.done(mrOk);
    THighlightRule pizza;
    pizza.Text = "pizza";
    pizza.Sound = THighlightSound::Beep;
    // Red sits in the lowest byte: 1, 2, 3 becomes 0x030201.
    pizza.Color = 0x030201;
    EXPECT_EQ(Stored(), (THighlightRules{DefaultHighlightRules().front(), pizza}));
}

TEST_F(HighlightsPageTest, CancelForgets) {
    Dialog.show();
    Page->Remove->click();
    EXPECT_EQ(Page->Rules->count(), 0);
    Dialog.done(mrCancel);
    EXPECT_EQ(Stored(), DefaultHighlightRules());
    // Showing the dialog again reads the file, which brings the removed rule back.
    Dialog.show();
    EXPECT_EQ(Page->Rules->count(), 1);
}

TEST_F(HighlightsPageTest, ABadExpressionIsRefusedWithTheReason) {
    Dialog.show();
    Page->Add->click();
    TypeWord(QStringLiteral("a(b"));
    // An open parenthesis is fine in a plain word; it becomes an error once the box makes it an
    // expression.
    EXPECT_EQ(Page->Error->text(), "");
    Page->Regex->setChecked(true);
    EXPECT_EQ(Page->Error->text(), "Bad expression: missing closing parenthesis at offset 3");
    EXPECT_EQ(Page->Taken()[1].Text, "a(b");
    EXPECT_FALSE(Page->Taken()[1].Regex); // the rule keeps what it had
    // The box stayed ticked after the refusal, so a valid text is enough for the rule to become an
    // expression.
    TypeWord(QStringLiteral("a(b)"));
    EXPECT_EQ(Page->Error->text(), "");
    EXPECT_TRUE(Page->Taken()[1].Regex);
    TypeWord(QString());
    EXPECT_EQ(Page->Error->text(), "Empty word");
    EXPECT_EQ(Page->Taken()[1].Text, "a(b)");
    // Ok after a refused edit saves the last accepted text, "a(b)", not the empty field.
    Dialog.done(mrOk);
    EXPECT_EQ(Stored()[1].Text, "a(b)");
    EXPECT_TRUE(Stored()[1].Regex);
}

TEST_F(HighlightsPageTest, ControlsAreNamed) {
    Dialog.show();
    const std::pair<QWidget*, const char*> named[] = {{Page->Rules, "Highlight rules"},
                                                      {Page->Word, "Word or phrase"},
                                                      {Page->Sound, "Sound"},
                                                      {Page->Colour, "Colour"}};
    for (const auto& [widget, name] : named) {
        EXPECT_EQ(widget->accessibleName(), name);
    }
    EXPECT_EQ(Page->Regex->text(), "Regular e&xpression");
    EXPECT_EQ(Page->MatchCase->text(), "&Match case");
    EXPECT_EQ(Page->On->text(), "O&n");
    EXPECT_EQ(Page->Add->text(), "&Add");
    EXPECT_EQ(Page->Remove->text(), "&Remove");
    // The order matters: the first test picks "Beep" by index 1.
    QStringList sounds;
    for (int i = 0; i < Page->Sound->count(); ++i) {
        sounds << Page->Sound->itemText(i);
    }
    EXPECT_EQ(sounds, (QStringList{"No sound", "Beep", "Notification sound"}));
}

} // namespace
} // namespace ivok
