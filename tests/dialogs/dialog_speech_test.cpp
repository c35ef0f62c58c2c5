// What a screen reader meets in the dialogs: drop-downs named by their label rather than by
// the item shown, swatches that say their colour, the preview's sample, the picker's list, the
// About panel, the message boxes' icon, and an options dialog that opens without a flood of
// focus events from lists nobody sees.
#include "accessible_names.h"
#include "options_fixture.h"
#include "select.h"
#include "style_look_editor.h"
#include "styles_page.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>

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

// Focus events a screen reader would be sent, from widgets that are not on screen.
std::vector<QString> HiddenFocus;

TEST_F(OptionsTest, OpeningTheDialogSendsNoFocusEventsFromHiddenLists) {
    HiddenFocus.clear();
    QAccessible::setActive(true);
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            auto* widget = qobject_cast<QWidget*>(event->object());
            if (event->type() == QAccessible::Focus && widget != nullptr && !widget->isVisible()) {
                HiddenFocus.push_back(QLatin1String(widget->metaObject()->className()) +
                                      QLatin1Char(' ') + widget->objectName());
            }
        });
    Start();
    Exec([] {});
    QAccessible::installUpdateHandler(previous);
    QAccessible::setActive(false);
    EXPECT_TRUE(HiddenFocus.empty())
        << HiddenFocus.size() << " first: " << HiddenFocus.front().toStdString();
}

} // namespace
} // namespace ivok::test
