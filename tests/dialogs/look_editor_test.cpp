// SPDX-License-Identifier: GPL-2.0-or-later
#include "style_pages_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace ivok::test {
namespace {

using LookEditorTest = StylePagesTest;

// Pairs a place in the category list with its text and its key in the style's section. The three
// are spelled separately because the text can differ from the key, as in "[About me]" and
// "AboutMe".
struct EntryCase {
    int Entry;
    const char* Text;
    const char* Key; // where the look of the entry is saved
};

// Names the failing case by its list text.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.Text;
}

class ChooserEntryTest : public StylePagesTest, public testing::WithParamInterface<EntryCase> {};

// A colour picked on an entry is saved under that entry's key, and only there.
TEST_P(ChooserEntryTest, ColourPickedOnAnEntryIsSavedUnderItsKey) {
    Open(kTwoStyles);
    const EntryCase c = GetParam();
    EXPECT_EQ(Editor().StyCB->itemText(c.Entry), QString::fromLatin1(c.Text));
    // The category is chosen before the colour, since the colour goes to the category then shown.
    Editor().ChooseCategory(c.Entry);
    // The answer is queued first because the click asks for a colour at once.
    Pickers.Colors.push_back(QColor(0x12, 0x34, 0x56));
    Editor().StyColor->click();
    Styles->StyStore->click();
    // All eight keys are looked at, so a colour written under a neighbour's key, or under several,
    // fails as well.
    for (const char* key :
         {"Default", "Echo", "Server", "Me", "Emote", "Other", "AboutMe", "MyTalk"}) {
        // The colour is the part before the first comma, ahead of the size and marks. Without a
        // comma the whole value is taken, so "<missing>" compares as unequal instead of throwing.
        const std::string value = Key("S_Dark", key);
        if (std::string(key) == c.Key) {
            // The colour 12 34 56 is stored with red in the lowest byte, hence 0x563412.
            EXPECT_EQ(value.substr(0, value.find(',')), "0x563412") << key;
        } else {
            EXPECT_NE(value.substr(0, value.find(',')), "0x563412") << key;
        }
    }
}

// Entries 4 and 5 are Other and then Emote, the reverse of the key list in the test, so the list
// index must not be taken for a position among the keys.
INSTANTIATE_TEST_SUITE_P(Table, ChooserEntryTest,
                         testing::Values(EntryCase{0, "Default style [Default]", "Default"},
                                         EntryCase{1, "What you send [Echo]", "Echo"},
                                         EntryCase{2, "Server messages [Server]", "Server"},
                                         EntryCase{3, "Tell for you [Me]", "Me"},
                                         EntryCase{4, "Your tell [Other]", "Other"},
                                         EntryCase{5, "Emote [Emote]", "Emote"},
                                         EntryCase{6, "What is told about you [About me]",
                                                   "AboutMe"},
                                         EntryCase{7, "What you say [MyTalk]", "MyTalk"}));

TEST_F(LookEditorTest, SizeGoesInOnCategoryChangeAndOnSaveNeverElsewhere) {
    Open(kTwoStyles);
    Editor().ChooseCategory(1); // Echo, 10 points
    // The answer differs from Echo's look in face, size and marks at once, which shows which parts
    // this button takes and when.
    Pickers.Fonts.push_back(ChosenFont(QStringLiteral("Mono"), 20, true, true));
    Editor().StyFontStyleSize->click();
    // Bold and italic are stored at once; the size only shows.
    EXPECT_EQ(State().WorkingStyle.look(tcEcho).Style, fsBold | fsItalic);
    // The working look still has 10 while the page shows 20; the two stay apart until the category
    // changes or the style is saved.
    EXPECT_EQ(State().WorkingStyle.look(tcEcho).Size, 10);
    EXPECT_EQ(Editor().StySize->text(), QStringLiteral("20"));
    // The face of "Size and style :" is not the style's.
    EXPECT_EQ(State().WorkingStyle.Font, "Courier");

    // Leaving Echo is what commits its 20. The commit must come before Server's look is shown, or
    // the 11 of Server would be written into Echo.
    Editor().ChooseCategory(2); // Server, 11 points
    EXPECT_EQ(State().WorkingStyle.look(tcEcho).Size, 20);
    EXPECT_EQ(Editor().StySize->text(), QStringLiteral("11"));
    EXPECT_TRUE(Editor().StyCBBold->isChecked());
    EXPECT_FALSE(Editor().StyCBItalic->isChecked());

    Pickers.Fonts.push_back(ChosenFont(QStringLiteral("Mono"), 7, false, false));
    Editor().StyFontStyleSize->click();
    // Saving commits the size of the category still shown, so Server gets 7 without another
    // category change.
    Styles->StyStore->click();
    // The marks end the value: "ib" for italic and bold, "n" for neither. Default keeps 9, so
    // neither size slipped into another look.
    EXPECT_EQ(Key("S_Dark", "Echo"), "0x880000,20,ib");
    EXPECT_EQ(Key("S_Dark", "Server"), "0xff0000,7,n");
    EXPECT_EQ(Key("S_Dark", "Default"), "0xeeeeee,9,n");
    EXPECT_EQ(Key("S_Dark", "Font"), "Courier");
}

// The category chosen must survive a change of style, so that list, size shown and commit target
// agree.
TEST_F(LookEditorTest, LoadingAStyleOnEmoteCommitsLaterIntoEmote) {
    Open(kTwoStyles);
    Editor().ChooseCategory(5);
    // Loads another style while Emote is selected; the page then has to show that style's Emote,
    // not its default entry.
    Select(QStringLiteral("Plain"));
    EXPECT_EQ(Editor().StySize->text(), QStringLiteral("8")); // Emote's default look
    EXPECT_EQ(Editor().StyImgColor->Color(), 0xBB5500u);
    Pickers.Fonts.push_back(ChosenFont(QStringLiteral("Mono"), 15, false, false));
    Editor().StyFontStyleSize->click();
    // Commits the 15 shown. Had loading reset the target to the first entry, Default would have
    // become 15 and Emote stayed at 8.
    Editor().ChooseCategory(0);
    EXPECT_EQ(State().WorkingStyle.look(tcEmote).Size, 15);
    EXPECT_EQ(State().WorkingStyle.look(tcDefault).Size, 8);
}

TEST_F(LookEditorTest, ShowingAgainStartsFromTheFileOnTheFirstEntry) {
    Open(kTwoStyles);
    const std::string before = FileText();
    Editor().ChooseCategory(3); // Me, 12 points
    Pickers.Fonts.push_back(ChosenFont(QStringLiteral("Mono"), 20, false, false));
    Editor().StyFontStyleSize->click();
    // A new showing discards the uncommitted 20 instead of committing it as a category change
    // would: Me is back at 12 and the list is at its first entry with size 9.
    Form->FormShow(); // a cancelled show's edits are not carried into the next
    EXPECT_EQ(Editor().StyCB->currentIndex(), 0);
    EXPECT_EQ(State().WorkingStyle.look(tcMe).Size, 12);
    EXPECT_EQ(Editor().StySize->text(), QStringLiteral("9"));
    EXPECT_EQ(FileText(), before);
}

// The font dialog's expected starting point for one look. SizeAndStyle picks which of the two
// buttons opens it, as both must start from the same values.
struct FontStartCase {
    const char* Name;
    int Category;      // the look shown
    bool SizeAndStyle; // "Size and style :" rather than "Font name :"
    int Size;
    bool Bold;
    bool Italic;
};

class FontStartTest : public LookEditorTest, public ::testing::WithParamInterface<FontStartCase> {};

TEST_P(FontStartTest, TheFontDialogOpensOnTheStylesFaceAndTheLookShown) {
    Open(kTwoStyles);
    Editor().ChooseCategory(GetParam().Category);
    // An empty answer stands for Cancel, which is enough here: the start font is recorded when the
    // picker is asked.
    Pickers.Fonts.push_back(std::nullopt); // cancelled
    (GetParam().SizeAndStyle ? Editor().StyFontStyleSize : Editor().StyFont)->click();
    const QFont start = Pickers.FontStarts.back();
    // The face belongs to the whole style, so it is Courier for each category, while size and
    // marks come from the look.
    EXPECT_EQ(start.family(), QStringLiteral("Courier"));
    EXPECT_EQ(start.pointSize(), GetParam().Size);
    EXPECT_EQ(start.bold(), GetParam().Bold);
    EXPECT_EQ(start.italic(), GetParam().Italic);
}

// Between them the four looks have no mark, bold alone, italic alone and both, each with a
// different size, so a value taken from the wrong look would show.
INSTANTIATE_TEST_SUITE_P(Looks, FontStartTest,
                         ::testing::Values(FontStartCase{"Default", 0, true, 9, false, false},
                                           FontStartCase{"Server", 2, true, 11, true, false},
                                           FontStartCase{"Me", 3, false, 12, false, true},
                                           FontStartCase{"MyTalk", 7, true, 16, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LookEditorTest, FontFaceAndColourPickersStartWhereTheyShould) {
    Open(kTwoStyles);
    // 30 points and bold come along with the face and must be ignored, as this button changes just
    // the face.
    Pickers.Fonts.push_back(ChosenFont(QStringLiteral("Mono"), 30, true, false));
    Editor().StyFont->click();
    EXPECT_EQ(Pickers.FontStarts.back().family(), QStringLiteral("Courier"));
    EXPECT_EQ(Editor().StyFontLabel->text(), QStringLiteral("Mono"));
    EXPECT_EQ(State().WorkingStyle.Font, "Mono");
    // The size and marks of "Font name :" are not used.
    EXPECT_EQ(Editor().StySize->text(), QStringLiteral("9"));
    EXPECT_FALSE(Editor().StyCBBold->isChecked());

    // One answer for each of the three picks below, in that order; the second is a cancel.
    Pickers.Colors = {QColor(0, 0, 255), std::nullopt, QColor(255, 0, 0)};
    Editor().StyBG->click();
    // The picker starts at the current background, 0x202020, whose equal bytes read the same in
    // either byte order.
    EXPECT_EQ(Pickers.ColorStarts.at(0), std::optional<QColor>(QColor(0x20, 0x20, 0x20)));
    EXPECT_EQ(State().WorkingStyle.Background, 0xFF0000u); // blue in the stored byte order
    Editor().StyColor->click();                            // cancelled
    EXPECT_EQ(Pickers.ColorStarts.at(1), std::optional<QColor>(QColor(0xEE, 0xEE, 0xEE)));
    // The cancelled pick leaves both the working colour and the swatch as they were.
    EXPECT_EQ(State().WorkingStyle.look(tcDefault).Color, 0xEEEEEEu);
    EXPECT_EQ(Editor().StyImgColor->Color(), 0xEEEEEEu);
    // The away colour is picked through its swatch here rather than its button.
    Editor().StyImgAway->clicked();
    EXPECT_EQ(Pickers.ColorStarts.at(2), std::nullopt); // the dialog starts where it was
    // Red is 0x0000FF in the stored order, the mirror of the blue background above.
    EXPECT_EQ(State().WorkingStyle.AwayColor, 0x0000FFu);
    EXPECT_EQ(Editor().StyImgAway->Color(), 0x0000FFu);

    Styles->StyStore->click();
    // Background and away colour share one key, background first. Leading zeros are not written,
    // so 0x0000FF appears as 0xFF.
    EXPECT_EQ(Key("S_Dark", "Background"), "0xFF0000,0xFF");
    EXPECT_EQ(Key("S_Dark", "Font"), "Mono");
}

TEST_F(LookEditorTest, SwatchIsASquareOfTheColourWithABlackEdge) {
    Open(kTwoStyles);
    Pickers.Colors.push_back(QColor(255, 0, 0));
    Editor().StyColor->click();
    const QImage picture = Editor().StyImgColor->pixmap().toImage();
    // With a side of 22 pixels the last index is 21, so the checks below take two opposite corners
    // for the edge and (11, 11) for the inside.
    EXPECT_EQ(picture.size(), QSize(22, 22));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(21, 21), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(11, 11), QColor(255, 0, 0));
    EXPECT_EQ(State().WorkingStyle.look(tcDefault).Color, 0x0000FFu);
}

TEST_F(LookEditorTest, PreviewFollowsEachValueAndStoresNothing) {
    Open(kTwoStyles);
    // Taken before the first edit and compared at the end, as changes seen in the preview must not
    // reach the file.
    const std::string before = FileText();
    QLabel& preview = *Editor().Preview;
    EXPECT_EQ(preview.text(), QStringLiteral("<Qel> Alice tells you: hello"));
    EXPECT_EQ(preview.font().pointSize(), 9);
    EXPECT_EQ(preview.palette().color(QPalette::Window), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(preview.palette().color(QPalette::WindowText), QColor(0xEE, 0xEE, 0xEE));

    // The preview takes its size, marks and text colour from the category and its background from
    // the style, so a category change alters the first three.
    Editor().ChooseCategory(7); // MyTalk: 16 points, bold italic, 0x009900
    EXPECT_EQ(preview.font().pointSize(), 16);
    EXPECT_TRUE(preview.font().bold());
    EXPECT_TRUE(preview.font().italic());
    EXPECT_EQ(preview.palette().color(QPalette::WindowText), QColor(0, 0x99, 0));

    Pickers.Fonts.push_back(ChosenFont(QStringLiteral("Mono"), 18, false, true));
    Editor().StyFontStyleSize->click(); // the size as shown, before its commit
    EXPECT_EQ(preview.font().pointSize(), 18);
    EXPECT_FALSE(preview.font().bold());
    // The font answer had bold off, so one click turns it on, and the preview follows without a
    // font dialog.
    Editor().StyCBBold->click();
    EXPECT_TRUE(preview.font().bold());
    Pickers.Colors = {QColor(1, 2, 3)};
    Editor().StyBG->click();
    EXPECT_EQ(preview.palette().color(QPalette::Window), QColor(1, 2, 3));
    Pickers.Fonts.push_back(ChosenFont(QStringLiteral("Other Mono"), 5, false, false));
    Editor().StyFont->click();
    EXPECT_EQ(preview.font().family(), QStringLiteral("Other Mono"));
    EXPECT_EQ(FileText(), before);
}

struct NameCase {
    const char* ObjectName;
    const char* Accessible;
};

// Looks widgets up by object name, so a renamed object fails here as well as a changed accessible
// name.
TEST_F(LookEditorTest, EveryControlHasANameAPersonWouldRead) {
    Open(kTwoStyles);
    const NameCase cases[] = {
        {"StyStore", "Save this style"},
        {"StyFont", "Font name :"},
        {"StyBG", "Background :"},
        {"StyAway", "Away :"},
        {"StyFontStyleSize", "Size and style :"},
        {"StyColor", "Font color :"},
        {"StyCBItalic", "Italic"},
        {"StyCBBold", "Bold"},
        {"StyNew", "New style"},
        {"StyRen", "Rename a style"},
        {"StyDel", "Delete style"},
        {"StyCopy", "Copy style"},
        {"StyList", "Styles"},
        {"StyCB", "Category"},
        {"MStStore", "Save the buttons configuration"},
        {"MStCheckButton", "Enable button in this style :"},
        {"MStNew", "New button"},
        {"MStChange", "Change this button"},
        {"MStDel", "Delete button"},
        {"MStButtonName", "Button name :"},
        {"MStButtonCmd", "Button Command :"},
    };
    for (const NameCase& c : cases) {
        // Searching as QWidget from the form finds buttons, lists, boxes and labels alike, on
        // either page and at any depth.
        auto* widget = Form->findChild<QWidget*>(QString::fromLatin1(c.ObjectName));
        // Stops on an unknown name, because the next line reads through the pointer.
        ASSERT_NE(widget, nullptr) << c.ObjectName;
        EXPECT_EQ(widget->accessibleName(), QString::fromLatin1(c.Accessible)) << c.ObjectName;
    }
    // The tool tips may say more than the names: StyFont is named after its label "Font name :"
    // and its tip tells what a click does.
    EXPECT_EQ(Styles->StyNew->toolTip(), QStringLiteral("New style"));
    EXPECT_EQ(Editor().StyFont->toolTip(), QStringLiteral("Select the font"));
    EXPECT_EQ(Editor().StyAway->toolTip(), QStringLiteral("Select the Away color"));
    EXPECT_EQ(Editor().StyBG->toolTip(), QStringLiteral("Select the background color"));
    EXPECT_EQ(Editor().StyColor->toolTip(), QStringLiteral("Select the font color"));
    EXPECT_EQ(Editor().StyFontStyleSize->toolTip(),
              QStringLiteral("Select the size and the style"));
    EXPECT_EQ(Styles->objectName(), QStringLiteral("Styles1"));
    EXPECT_EQ(Buttons->objectName(), QStringLiteral("Styles2"));
}

} // namespace
} // namespace ivok::test
