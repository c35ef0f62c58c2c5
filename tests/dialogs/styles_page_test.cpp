// SPDX-License-Identifier: GPL-2.0-or-later
#include "style_pages_fixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace ivok::test {
namespace {

using StylesPageTest = StylePagesTest;

// Exercises the styles page through its buttons and compares three places: the list on screen, the
// working state of the dialog, and the file. They do not change together: a new style stays in the
// working state, whereas copy, rename and delete reach the file at once, before OK. Each test
// calls Open first, then queues its prompt and box answers before the click that uses them.
// StyleListChanges counts how often the page announced a changed list.
TEST_F(StylesPageTest, FillingSelectsTheDefaultSessionsStyle) {
    Open(kTwoStyles);
    // The list is sorted and drops the "S_" prefix, while the file names S_Plain first. Dark is
    // selected because DefaultConfiguration is C_Home, whose Style is S_Dark.
    EXPECT_EQ(Listed(), (QStringList{"Dark", "Plain"}));
    EXPECT_EQ(Styles->StyList->currentItem()->text(), QStringLiteral("Dark"));
    EXPECT_EQ(State().StyleSection, "S_Dark");
    EXPECT_EQ(Editor().StyFontLabel->text(), QStringLiteral("Courier"));
    EXPECT_EQ(Buttons->MStLabel->text(), QStringLiteral("Dark"));
    EXPECT_TRUE(State().StylesFilled);
}

TEST_F(StylesPageTest, SelectingAnotherStyleDropsUnsavedEdits) {
    Open(kTwoStyles);
    Pickers.Colors.push_back(QColor(1, 1, 1));
    Editor().StyBG->click();
    Select(QStringLiteral("Plain"));
    // Filling the page sets this flag, and choosing a style by hand clears it.
    EXPECT_FALSE(State().StylesFilled);
    Select(QStringLiteral("Dark"));
    // Had the edit survived, the background would be 0x010101 here; coming back to Dark reads the
    // stored colour again.
    EXPECT_EQ(State().WorkingStyle.Background, 0x202020u);
}

TEST_F(StylesPageTest, NewTrimsRefusesTakenBlankAndCommaNamesAndWritesNothing) {
    Open(kTwoStyles);
    const std::string before = FileText();
    PromptAnswer(QStringLiteral("dark")); // taken, letter case not regarded
    PromptAnswer(QStringLiteral("   "));  // would be the section "S_"
    PromptAnswer(QStringLiteral("a,b"));  // would break the style list
    PromptAnswer(QStringLiteral("a]b"));  // would break its section line
    PromptAnswer(QStringLiteral("  Night \t"));
    Styles->StyNew->click();
    ASSERT_EQ(Answers.Seen.size(), 8u); // five prompts, three of them after a box saying why
    const QString unstorable =
        QStringLiteral("\"]\", \"=\" and \",\" cannot be part of a name.   ");
    // Four names are refused but only three boxes appear: the blank one just brings the prompt
    // back without a word.
    EXPECT_EQ(Refusals,
              (QStringList{QStringLiteral("That name exists.   "), unstorable, unstorable}));
    // Each prompt after a refusal shows what was typed, to be mended.
    EXPECT_EQ(PromptTexts, (QStringList{"", "dark", "   ", "a,b", "a]b"}));
    EXPECT_EQ(Answers.Seen[0].Title, QStringLiteral("Style name :"));
    EXPECT_EQ(Prompt.ButtonOk->toolTip(), QStringLiteral("Validate style"));
    // The working list keeps its order and takes the new section at the end; only the list on
    // screen is sorted.
    EXPECT_EQ(*State().Working.Styles, (NameList{"S_Plain", "S_Dark", "S_Night"}));
    EXPECT_EQ(Listed(), (QStringList{"Dark", "Night", "Plain"}));
    // The page is filled again, on the style just made.
    EXPECT_EQ(State().StyleSection, "S_Night");
    EXPECT_EQ(Styles->StyList->currentItem()->text(), QStringLiteral("Night"));
    EXPECT_EQ(StyleListChanges, 1);
    EXPECT_TRUE(SessionStyles().contains(QStringLiteral("Night")));
    // Nothing is written for a new style yet: until OK it exists in the working state alone.
    EXPECT_EQ(FileText(), before);

    // "Night" is not in the file, so this clash can only be found in the working list. A refused
    // name asks again, and the Cancel queued after it is what ends the loop.
    PromptAnswer(QStringLiteral("NIGHT"));
    PromptAnswer(QStringLiteral("x"), false);
    Styles->StyNew->click();
    EXPECT_EQ(State().Working.Styles->size(), 3u);
    EXPECT_EQ(StyleListChanges, 1);
}

// A copy is made from the file, not from the editor, and is named without asking as long as "Copy
// of" plus the style's name is free.
TEST_F(StylesPageTest, CopyTakesTheStoredStyleWithItsButtonsAndRefusesATakenName) {
    Open(kTwoStyles);
    Pickers.Colors.push_back(QColor(1, 1, 1));
    Editor().StyBG->click(); // not saved: not copied
    Styles->StyCopy->click();
    EXPECT_EQ(Key("S_Copy of Dark", "Background"), "0x202020,0x404040");
    // The source has 0x009900. The copy has 0x9900 because the style is read and written anew, not
    // copied as text.
    EXPECT_EQ(Key("S_Copy of Dark", "MyTalk"), "0x9900,16,ib");
    EXPECT_EQ(Key("S_Copy of Dark", "Buttons"), "yes");
    EXPECT_EQ(Key("S_Copy of Dark", "Button2"), "Look,look");
    EXPECT_EQ(State().Working.Styles->back(), "S_Copy of Dark");
    EXPECT_TRUE(Listed().contains(QStringLiteral("Copy of Dark")));
    EXPECT_EQ(StyleListChanges, 1);
    EXPECT_TRUE(Answers.Seen.empty());

    EXPECT_TRUE(SessionStyles().contains(QStringLiteral("Copy of Dark")));

    // The selection is back on Dark: a second copy would overwrite the first, so the user
    // names it, as for a new style.
    Answers.Then([](QDialog& dialog) {
        auto& prompt = static_cast<TFormName&>(dialog);
        EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Style name :"));
        EXPECT_EQ(prompt.Name->text(), QStringLiteral("Copy of Dark"));
        prompt.Name->setText(QStringLiteral("copy of DARK"));
        prompt.done(mrOk);
    });
    PromptAnswer(QStringLiteral(" Dark 2 "));
    Styles->StyCopy->click();
    // Prompt, box, prompt: the first name is refused with a box and the second is accepted.
    EXPECT_EQ(Answers.Seen.size(), 3u); // the taken name is told as such
    EXPECT_EQ(Refusals, QStringList{QStringLiteral("That name exists.   ")});
    EXPECT_EQ(Key("S_Copy of Dark", "Background"), "0x202020,0x404040");
    // The spaces around " Dark 2 " are trimmed before the section name is formed.
    EXPECT_EQ(Key("S_Dark 2", "Button1"), "Who,who");
    EXPECT_EQ(State().Working.Styles->back(), "S_Dark 2");
    EXPECT_EQ(StyleListChanges, 2);

    PromptAnswer(QStringLiteral("x"), false);
    Styles->StyCopy->click();
    // Plain, Dark and the two copies; the cancelled prompt adds nothing and announces nothing.
    EXPECT_EQ(State().Working.Styles->size(), 4u);
    EXPECT_EQ(StyleListChanges, 2);
}

// Rename works on the stored style: the section moves with its colours and buttons, the style list
// is rewritten, and a session follows only if its Style text equals the old section name exactly.
TEST_F(StylesPageTest, RenameMovesTheStoredStyleAndRewritesExactlyTheSessionsNamingIt) {
    Open(kTwoStyles);
    Pickers.Colors.push_back(QColor(1, 1, 1));
    Editor().StyBG->click();               // not saved: dropped
    PromptAnswer(QStringLiteral("PLAIN")); // another style's name
    PromptAnswer(QStringLiteral(""));
    PromptAnswer(QStringLiteral("  "));
    PromptAnswer(QStringLiteral("Ni,ght"));
    PromptAnswer(QStringLiteral("Night"));
    Styles->StyRen->click();
    // The two blank answers ask again without a box, so seven dialogs are five prompts and two
    // boxes.
    ASSERT_EQ(Answers.Seen.size(), 7u); // five prompts; the taken and the comma name are told
    EXPECT_EQ(Refusals.size(), 2);
    EXPECT_EQ(Answers.Seen[0].Title, QStringLiteral("New name :"));
    EXPECT_TRUE(Prompt.ButtonOk->toolTip().isEmpty());

    EXPECT_FALSE(HasSection("S_Dark"));
    EXPECT_EQ(Key("S_Night", "Background"), "0x202020,0x404040");
    EXPECT_EQ(Key("S_Night", "Button1"), "Who,who");
    // The file already holds the new list, without OK having been pressed.
    EXPECT_EQ(Key("Main", "AllStyles"), "S_Plain,S_Night");
    EXPECT_EQ(Key("C_Home", "Style"), "S_Night");
    EXPECT_EQ(Key("C_Work", "Style"), "S_dark"); // another letter case is another text
    EXPECT_EQ(Key("C_Club", "Style"), "S_Plain");
    EXPECT_EQ(Listed(), (QStringList{"Night", "Plain"}));
    EXPECT_EQ(SessionStyles(), (QStringList{"Night", "Plain"}));
    EXPECT_EQ(State().StyleSection, "S_Night"); // the default session's style, read again
    EXPECT_EQ(StyleListChanges, 1);

    PromptAnswer(QStringLiteral("Other"), false);
    Styles->StyRen->click();
    // A cancelled prompt leaves the list as the first rename wrote it.
    EXPECT_EQ(Key("Main", "AllStyles"), "S_Plain,S_Night");
}

TEST_F(StylesPageTest, DeleteIsRefusedForTheLastStyleAndAsksFirst) {
    Open(kTwoStyles);
    Select(QStringLiteral("Plain"));
    Answers.ThenBox(QMessageBox::No);
    Styles->StyDel->click();
    ASSERT_EQ(Answers.Seen.size(), 1u);
    EXPECT_EQ(Answers.Seen[0].Title, QStringLiteral("IVOK Warning :"));
    EXPECT_EQ(Answers.Seen[0].Text, QStringLiteral("Are you sure to delete   \nthis style ?"));
    EXPECT_EQ(Answers.Seen[0].Icon, QMessageBox::Question);
    EXPECT_EQ(Answers.Seen[0].Buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(Answers.Seen[0].DefaultButton, QStringLiteral("No"));
    EXPECT_TRUE(HasSection("S_Plain"));
    // Even after No the page is filled again: the selection goes from Plain back to the default
    // session's Dark, and the change is announced. The next delete therefore acts on Dark.
    EXPECT_EQ(State().StyleSection, "S_Dark");
    EXPECT_EQ(StyleListChanges, 1);

    Answers.ThenBox(QMessageBox::Yes);
    Styles->StyDel->click(); // Dark, the style shown
    EXPECT_FALSE(HasSection("S_Dark"));
    EXPECT_EQ(*State().Working.Styles, NameList{"S_Plain"});
    EXPECT_EQ(Listed(), QStringList{"Plain"});
    // Unlike rename, delete leaves the sessions alone, so C_Home goes on naming a section that is
    // gone.
    EXPECT_EQ(Key("C_Home", "Style"), "S_Dark");

    // With one style left no question is asked: a box with only OK tells the user, and the style
    // stays.
    Answers.ThenBox(QMessageBox::Ok);
    Styles->StyDel->click();
    ASSERT_EQ(Answers.Seen.size(), 3u);
    EXPECT_EQ(Answers.Seen[2].Text, QStringLiteral(" At least, one configuration !"));
    EXPECT_EQ(Answers.Seen[2].Buttons, QStringList{"OK"});
    EXPECT_EQ(Listed(), QStringList{"Plain"});
    EXPECT_TRUE(HasSection("S_Plain"));
}

TEST_F(StylesPageTest, TheBlankNamedStyleOfOldFilesCanBeDeleted) {
    Open("[Main]\r\nDefaultConfiguration=C_Home\r\nAllConfigurations=C_Home\r\n"
         "AllStyles=,S_Night\r\n"
         "[C_Home]\r\nServer=home.example\r\nPort=4000\r\nStyle=S_Night\r\n"
         "[S_]\r\nFont=Courier\r\n[S_Night]\r\nFont=Courier\r\n");
    // The empty first entry of AllStyles is listed as a row without text, which belongs to the
    // section "S_".
    Select(QString());
    Answers.ThenBox(QMessageBox::Yes);
    Styles->StyDel->click();
    EXPECT_FALSE(HasSection("S_"));
    EXPECT_EQ(Listed(), QStringList{"Night"});
    EXPECT_EQ(SessionStyles(), QStringList{"Night"});
    // OK passes the working list on to HandOver, where the deleted entry must not turn up again.
    Form->GenButtonOk->click();
    EXPECT_EQ(*HandOver.Styles, NameList{"S_Night"});
}

TEST_F(StylesPageTest, AFileWithoutAnyStyleShowsAnEmptyEditorAndSavesNothing) {
    Open("[Main]\r\nAllConfigurations=C_Home\r\n");
    State().Working.Styles->clear(); // as a hand-edited list can leave it
    // Clearing the flag puts the page back to not yet filled, so that SetStyles meets the emptied
    // list as a first filling would.
    State().StylesFilled = false;
    Styles->SetStyles(State().Working);
    const std::string before = FileText();
    EXPECT_EQ(Styles->StyList->count(), 0);
    EXPECT_EQ(Editor().StyFontLabel->text(), QStringLiteral("..."));
    EXPECT_FALSE(Editor().isEnabled());
    EXPECT_FALSE(Buttons->isEnabled());
    // The handlers are called directly because click() does nothing on a disabled button. Each has
    // to cope with there being no current style.
    Styles->StyStoreClick();
    Buttons->MStStoreClick();
    Styles->StyCopyClick();
    Styles->StyRenClick();
    EXPECT_EQ(FileText(), before);
    // Copy and rename must give up before opening a prompt; one without a queued answer would be
    // counted here.
    EXPECT_EQ(Answers.Unanswered, 0);
}

} // namespace
} // namespace ivok::test
