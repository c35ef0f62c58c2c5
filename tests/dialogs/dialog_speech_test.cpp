// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen reader meets in the dialogs: drop-downs named by their label rather than by
// the item shown, swatches that say their colour, the preview's sample, the picker's list, the
// About panel, the message boxes' icon, and an options dialog that opens without making the
// font dialog's long lists.
#include "accessible_names.h"
#include "options_fixture.h"
#include "select.h"
#include "style_look_editor.h"
#include "style_pickers.h"
#include "styles_page.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>

namespace ivok::test {
namespace {

TEST_F(OptionsTest, DropDownsAreNamedByTheirLabelWhateverTheyShow) {
    Start();
    Form->FormShow();
    const std::pair<const char*, const char*> cases[] = {
        {"GenAutoSession", "Autorun session"},
        {"ConStyles", "Style :"},
        {"StyCB", "Category"},
    };
    for (const auto& [object, name] : cases) {
        auto* box = Find<QComboBox>(object);
        ASSERT_GE(box->count(), 1) << object;
        box->setCurrentIndex(box->count() - 1);
        EXPECT_EQ(AccessibleName(box), QLatin1String(name)) << object;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        EXPECT_EQ(face->role(), QAccessible::ComboBox) << object;
        EXPECT_EQ(face->text(QAccessible::Value), box->currentText()) << object;
        // Its pop-up list says what it lists.
        EXPECT_EQ(AccessibleName(box->view()), QLatin1String(name)) << object;
        ASSERT_EQ(face->childCount(), 1) << object;
        EXPECT_EQ(face->child(0)->object(), box->view()) << object;
    }
}

TEST_F(OptionsTest, SwatchesSayTheirColourAndThePreviewItsSample) {
    Start();
    Form->FormShow();
    TStyleLookEditor& editor = *Form->Styles1->Editor();
    editor.StyImgBG->Paint(0x2040EE); // stored layout: red in the lowest byte
    EXPECT_EQ(AccessibleName(editor.StyImgBG), QStringLiteral("Background color #EE4020"));
    editor.StyImgColor->Paint(0x000000);
    EXPECT_EQ(AccessibleName(editor.StyImgColor), QStringLiteral("Font color #000000"));
    EXPECT_EQ(AccessibleName(editor.Preview), QLatin1String(TStyleLookEditor::kPreviewText));
}

TEST_F(OptionsTest, TheAboutPanelHasAName) {
    Start();
    EXPECT_EQ(AccessibleName(Find<QWidget>("AboPanel")), QStringLiteral("About IVOK"));
}

TEST(DialogNames, TheSessionPickersListIsNamedByItsLabel) {
    TFormSelection picker;
    EXPECT_EQ(AccessibleName(picker.ListBox), QStringLiteral("Please, choose a session :"));
}

TEST(DialogNames, AMessageBoxNamesItsIcon) {
    const std::pair<QMessageBox::Icon, const char*> cases[] = {
        {QMessageBox::Warning, "Warning"},
        {QMessageBox::Critical, "Error"},
        {QMessageBox::Question, "Question"},
        {QMessageBox::Information, "Information"},
    };
    for (const auto& [icon, name] : cases) {
        QMessageBox box;
        box.setIcon(icon);
        NameBoxIcon(box);
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(AccessibleName(label), QLatin1String(name));
    }
}

// The font dialog fills long lists of faces, styles and sizes, whose every current item a
// screen reader would be told of while the options dialog opens: it is made only when a font
// is first picked.
TEST_F(OptionsTest, OpeningTheDialogMakesNoFontOrColourDialog) {
    Start();
    Exec([this] {
        Form->PageControl->setCurrentIndex(TFormOptions::kPageStyles);
        EXPECT_TRUE(Form->findChildren<QFontDialog*>().isEmpty());
        EXPECT_TRUE(Form->findChildren<QColorDialog*>().isEmpty());
    });
}

TEST(StylePickersMade, WhenFirstUsedTheFontDialogOffersOnlyWhatIsStored) {
    QWidget owner;
    TDialogPickers pickers(&owner);
    EXPECT_TRUE(owner.findChildren<QFontDialog*>().isEmpty());
    QFontDialog* fonts = pickers.FontDialog();
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(owner.findChildren<QFontDialog*>().size(), 1);
    // Effects (strike-out, underline) and the writing system are not stored: not offered.
    for (QGroupBox* group : fonts->findChildren<QGroupBox*>()) {
        EXPECT_TRUE(group->isHidden()) << group->title().toStdString();
    }
    for (QComboBox* box : fonts->findChildren<QComboBox*>()) {
        EXPECT_TRUE(box->isHidden());
    }
}

} // namespace
} // namespace ivok::test
