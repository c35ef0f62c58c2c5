// SPDX-License-Identifier: GPL-2.0-or-later
// The Connections page on a real settings file: New, Copy, Rename, Delete and Save, what each
// writes or refuses, and the name lists that stay changed whatever closes the dialog.
#include "options_fixture.h"
#include "sessions_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace ivok::test {
namespace {

// Clicks the buttons of the Connections page and compares the places a session name lives in: the
// page's list, the shared Current.Configurations, the autorun box of the General page and the
// settings file. New changes the lists but leaves the file alone until Save, while Copy, Rename
// and a confirmed Delete change stored sections at once. SetUp() opens the dialog's pages without
// a modal show. Answers to prompts and questions are queued before the click that needs them;
// Shown and Messages record what appeared.
class SessionsTest : public OptionsTest {
protected:
    void SetUp() override {
        // The order matters: Start() has to come before Form is used, and FormShow() fills the
        // pages. Page then points to a page that belongs to Form, so it must not be deleted here.
        Start();
        Form->FormShow();
        Page = Form->Connections;
    }
    QStringList Listed() const {
        QStringList names;
        for (int row = 0; row < Page->ConList->count(); ++row) {
            names.push_back(Page->ConList->item(row)->text());
        }
        return names;
    }
    // Needs a selected row; with none, currentItem() is null.
    QString Selected() const { return Page->ConList->currentItem()->text(); }
    void Select(const QString& name) {
        // value(0) gives a null item when no name matches, where indexing the empty list would be
        // an error. The match respects case, so "work" does not find "Work".
        Page->ConList->setCurrentItem(Page->ConList->findItems(name, Qt::MatchExactly).value(0));
    }
    // Reads the box on the General page, which has to follow each change to the session list.
    QStringList AutorunChoices() const {
        auto* choices = Find<QComboBox>("GenAutoSession");
        QStringList names;
        for (int i = 0; i < choices->count(); ++i) {
            names.push_back(choices->itemText(i));
        }
        return names;
    }
    TSessionsPage* Page = nullptr;
};

TEST_F(SessionsTest, FillingSelectsTheDefaultSessionAndShowsItsStoredValues) {
    EXPECT_EQ(Listed(), (QStringList{"Home", "Work"}));
    EXPECT_EQ(Selected(), QStringLiteral("Home"));
    EXPECT_EQ(Page->ConServer->text(), QStringLiteral("home.example"));
    EXPECT_EQ(Page->ConPort->text(), QStringLiteral("4001"));
    EXPECT_EQ(Page->ConStyles->currentText(), QStringLiteral("Plain"));
    EXPECT_EQ(Page->ConLogin->maxLength(), 8);
    EXPECT_EQ(Page->ConPassword->echoMode(), QLineEdit::Password);
    // The doubled backslash keeps a backslash and an "n" in the tooltip, the two characters a user
    // types between commands, and not a line break.
    EXPECT_EQ(Page->ConBootCmd->toolTip(),
              QStringLiteral("use '\\n' for multiples commands : Coucou !\\n$LOGIN est la !"));
    Select("Work");
    // Selecting a row also moves the dialog's own record of the current session, which holds the
    // section name and not the text shown.
    EXPECT_EQ(Form->State().SessionSection, "C_Work");
    EXPECT_EQ(Page->ConServer->text(), QStringLiteral("work.example"));
    EXPECT_EQ(Page->ConStyles->currentText(), QStringLiteral("Dark"));
}

TEST_F(SessionsTest, NewTrimsTheNameAndAsksAgainForAnExistingOne) {
    AnswerName("home");      // another case of an existing name
    AnswerName("  Cafe\t "); // blanks around
    const std::string before = Content();
    Page->ConNew->click();
    // Two prompts for one click: "home" is refused because names are compared without regard to
    // case, then "  Cafe\t " is accepted as "Cafe".
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0].Caption, "Session name :");
    // Asked again with what was typed, and told why.
    EXPECT_EQ(Shown[1].Text, "home");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "IVOK Error :");
    EXPECT_EQ(Messages[0].Text, "That name exists.   ");
    EXPECT_EQ(Name.ButtonOk->toolTip(), QStringLiteral("Validate session"));
    EXPECT_EQ(Name.ButtonCancel->toolTip(), QStringLiteral("Cancel operation"));
    // The page lists names in alphabetical order, while the shared list appends them: Cafe is
    // first here and last in Configurations.
    EXPECT_EQ(Listed(), (QStringList{"Cafe", "Home", "Work"}));
    EXPECT_EQ(Selected(), QStringLiteral("Cafe"));
    EXPECT_EQ(Page->ConPort->text(), QStringLiteral("4000"));
    EXPECT_EQ(Current.Configurations->back(), "C_Cafe");
    EXPECT_EQ(AutorunChoices(), (QStringList{"Cafe", "Home", "Work"}));
    // Nothing reaches the file until the session is saved.
    EXPECT_EQ(Content(), before);
}

// Typed must also come back in the second prompt exactly as entered, so even the blanks of the
// Blank case are not trimmed there.
struct RefusedName {
    const char* Name;
    const char* Typed;
    const char* Why; // the message shown, "" for none
};

// A session name ends up in a section header such as "[C_Home]" and in the comma-separated
// AllConfigurations, so a bracket would close the header early and a comma would split the name in
// two.
constexpr const char* kUnstorable = "\"]\", \"=\" and \",\" cannot be part of a name.   ";

class NewRefusesTest : public SessionsTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(NewRefusesTest, ThePromptComesBackAndCancelCreatesNothing) {
    AnswerName(GetParam().Typed);
    // The second answer ends the exchange; a refused name brings the prompt back until a good name
    // or Cancel arrives.
    AnswerCancel();
    Page->ConNew->click();
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[1].Text, GetParam().Typed);
    // A blank name brings the prompt back without a message; the other refusals say why.
    if (GetParam().Why[0] == '\0') {
        EXPECT_TRUE(Messages.empty());
    } else {
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, GetParam().Why);
    }
    EXPECT_EQ(Listed(), (QStringList{"Home", "Work"}));
    EXPECT_EQ(Current.Configurations->size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Names, NewRefusesTest,
                         ::testing::Values(RefusedName{"Empty", "", ""},
                                           RefusedName{"Blank", "  ", ""},
                                           RefusedName{"Comma", "a,b", kUnstorable},
                                           RefusedName{"Bracket", "a]b", kUnstorable},
                                           RefusedName{"Equals", "a=b", kUnstorable},
                                           RefusedName{"Taken", "WORK", "That name exists.   "}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SessionsTest, CopyWritesTheStoredValuesAtOnce) {
    // Typed but not saved: the copy has to come from the stored section, so this text must not
    // appear in it.
    Page->ConServer->setText(QStringLiteral("unsaved.example"));
    Page->ConCopy->click();
    // "Copy of Home" is still free, so the copy is made under that name without a prompt.
    EXPECT_TRUE(Shown.empty());
    const TConfigParam copy = Session("C_Copy of Home");
    EXPECT_EQ(copy.Server, "home.example");
    EXPECT_EQ(copy.Login, "ann");
    EXPECT_EQ(copy.BootCmd, "say hello");
    EXPECT_EQ(Key("C_Copy of Home", "Port"), "4001");
    EXPECT_EQ(Current.Configurations->back(), "C_Copy of Home");
    EXPECT_EQ(Selected(), QStringLiteral("Copy of Home"));
    // The selection has moved to the copy, and the field now shows the stored server in place of
    // the unsaved one.
    EXPECT_EQ(Page->ConServer->text(), QStringLiteral("home.example"));
    EXPECT_TRUE(AutorunChoices().contains(QStringLiteral("Copy of Home")));
}

TEST_F(SessionsTest, ASecondCopyAsksForANameInsteadOfOverwritingTheFirst) {
    Page->ConCopy->click();
    // The first copy became the selected session, so Home must be selected again before it is
    // changed and copied.
    Select("Home");
    Page->ConServer->setText(QStringLiteral("changed.example"));
    // Saving the new server makes the two copies differ: the first must keep home.example and the
    // second must get changed.example.
    Page->ConStore->click();
    AnswerName("copy of home"); // still taken: asked again
    AnswerName("Home 2");
    Page->ConCopy->click();
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0].Caption, "Session name :");
    // The prompt opens with the proposed name that is already taken, for the user to edit.
    EXPECT_EQ(Shown[0].Text, "Copy of Home");
    EXPECT_EQ(Session("C_Copy of Home").Server, "home.example");
    EXPECT_EQ(Session("C_Home 2").Server, "changed.example");
    EXPECT_EQ(*Current.Configurations,
              (NameList{"C_Home", "C_Work", "C_Copy of Home", "C_Home 2"}));
}

TEST_F(SessionsTest, RenameMovesTheStoredValuesAndPutsTheNameLast) {
    // Rename works on the stored values as Copy does, so this unsaved text is lost and
    // home.example moves to the new section.
    Page->ConServer->setText(QStringLiteral("unsaved.example"));
    AnswerName("Cafe");
    Page->ConRen->click();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Caption, "New name :");
    EXPECT_EQ(Shown[0].Text, "Home");
    // Key() answers "<missing>" for a key that is not in the file, so this shows that the old
    // section's server is gone.
    EXPECT_EQ(Key("C_Home", "Server"), "<missing>");
    EXPECT_EQ(Session("C_Cafe").Server, "home.example");
    // The old name is taken out and the new one is added at the end: C_Home, C_Work becomes
    // C_Work, C_Cafe.
    EXPECT_EQ(*Current.Configurations, (NameList{"C_Work", "C_Cafe"}));
    EXPECT_EQ(Listed(), (QStringList{"Cafe", "Work"}));
    EXPECT_EQ(Selected(), QStringLiteral("Cafe"));
    EXPECT_EQ(Page->ConServer->text(), QStringLiteral("home.example"));
    EXPECT_EQ(AutorunChoices(), (QStringList{"Cafe", "Work"}));
}

TEST_F(SessionsTest, RenameRefusesATakenOrBlankNameAndShowsWhatWasTyped) {
    AnswerName("work");
    AnswerName("   ");
    AnswerName("x,y");
    AnswerCancel();
    Page->ConRen->click();
    // Three refused names and one Cancel make four prompts. Each prompt opens with the answer
    // before it, so "work" is in the second and "x,y" in the fourth.
    ASSERT_EQ(Shown.size(), 4u);
    EXPECT_EQ(Shown[1].Text, "work");
    EXPECT_EQ(Shown[3].Text, "x,y");
    // A refused rename must touch neither the session whose name was asked for nor the one being
    // renamed.
    EXPECT_EQ(Session("C_Work").Server, "work.example");
    EXPECT_EQ(Session("C_Home").Server, "home.example");
    EXPECT_EQ(*Current.Configurations, (NameList{"C_Home", "C_Work"}));
}

// "HOME" equals "Home" when case is ignored, but the name belongs to the session being renamed and
// so does not count as taken.
TEST_F(SessionsTest, RenameMayChangeOnlyTheLetterCase) {
    AnswerName("HOME");
    Page->ConRen->click();
    EXPECT_EQ(*Current.Configurations, (NameList{"C_Work", "C_HOME"}));
    // The values must be readable under the new spelling; writing the new section and then
    // removing the old one without regard to case would lose them.
    EXPECT_EQ(Session("C_HOME").Server, "home.example");
}

TEST_F(SessionsTest, DeleteAsksAndNoKeepsTheSessionAndSelectsTheFirst) {
    Select("Work");
    MessageAnswers.push_back(false);
    Page->ConDel->click();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "IVOK Warning :");
    EXPECT_EQ(Messages[0].Text, "Are you sure to delete   \nthis session ?");
    EXPECT_EQ(Messages[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(Messages[0].DefaultButton, TMsgResult::No);
    EXPECT_EQ(Messages[0].Icon, TMsgIcon::Question);
    EXPECT_EQ(Listed(), (QStringList{"Home", "Work"}));
    // Answering No deletes nothing, yet the selection still goes from Work to the first row, and
    // the dialog's current section goes with it.
    EXPECT_EQ(Selected(), QStringLiteral("Home"));
    EXPECT_EQ(Form->State().SessionSection, "C_Home");

    // Selected again because the No above moved the selection to Home.
    Select("Work");
    MessageAnswers.push_back(true);
    Page->ConDel->click();
    EXPECT_EQ(Listed(), (QStringList{"Home"}));
    EXPECT_EQ(*Current.Configurations, (NameList{"C_Home"}));
    EXPECT_EQ(Key("C_Work", "Server"), "<missing>");

    // The last one stays.
    Page->ConDel->click();
    // Two questions and this refusal make three: for the last session the page refuses at once and
    // does not ask for confirmation.
    ASSERT_EQ(Messages.size(), 3u);
    EXPECT_EQ(Messages[2].Text, " At least, one configuration !");
    EXPECT_EQ(Messages[2].Buttons, TMsgButtons::Ok);
    EXPECT_EQ(Listed(), (QStringList{"Home"}));
}

// Spoil empties one field of a session that is otherwise complete, so only the check under test
// can fail.
struct SaveCheck {
    const char* Name;
    std::function<void(TSessionsPage&)> Spoil;
    const char* Error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SaveCheck. Without it a failing case would be printed as raw bytes.
void PrintTo(const SaveCheck& check, std::ostream* os) {
    *os << check.Name;
}

class SaveCheckTest : public SessionsTest, public ::testing::WithParamInterface<SaveCheck> {};

TEST_P(SaveCheckTest, ShowsTheErrorAndLeavesTheFileUnchanged) {
    const std::string before = Content();
    // A valid change made along with the spoiled field; it must not reach the file when Save is
    // refused.
    Page->ConLogin->setText(QStringLiteral("bob"));
    GetParam().Spoil(*Page);
    Page->ConStore->click();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "IVOK Error :");
    EXPECT_EQ(Messages[0].Text, GetParam().Error);
    EXPECT_EQ(Messages[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(Content(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SaveCheckTest,
    ::testing::Values(SaveCheck{"Server", [](TSessionsPage& p) { p.ConServer->clear(); },
                                "Server name is empty !   "},
                      SaveCheck{"Port", [](TSessionsPage& p) { p.ConPort->clear(); },
                                "Port Number is empty !   "},
                      SaveCheck{"Style", [](TSessionsPage& p) { p.ConStyles->setCurrentIndex(-1); },
                                "Style type is empty !   "}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SessionsTest, SaveWritesThePasswordSealedNeverInClear) {
    Page->ConPassword->setText(QStringLiteral("Sesame42"));
    Page->ConStyles->setCurrentText(QStringLiteral("Dark"));
    Page->ConStore->click();
    EXPECT_TRUE(Messages.empty());
    // Searches the whole file, not just one key, for the typed password.
    EXPECT_EQ(Content().find("Sesame42"), std::string::npos);
    const TConfigParam saved = Session("C_Home");
    // Reading the session back gives the typed text, so the stored form can be turned back into
    // the password.
    EXPECT_EQ(saved.Password, "Sesame42");
    EXPECT_EQ(saved.Style, "S_Dark");
    // displayText() is what the box paints: eight mask characters for the eight typed.
    EXPECT_EQ(Page->ConPassword->displayText(), QStringLiteral("########"));
}

TEST_F(SessionsTest, TheLinkBoxesAreNamedAndTheTlsBoxStandsByThePort) {
    // The dialog gives every caption its mnemonic.
    EXPECT_EQ(Page->ConTls->text().remove('&'), QStringLiteral("TLS"));
    EXPECT_EQ(Page->ConTls->accessibleName(), QStringLiteral("Encrypted link (TLS)"));
    EXPECT_EQ(Page->ConReconnect->text().remove('&'),
              QStringLiteral("Reconnect by itself when the connection is lost"));
    EXPECT_EQ(Page->ConTls->parentWidget(), Page->ConPort->parentWidget());
    EXPECT_FALSE(Page->ConTls->isChecked()); // no keys: "no"
    EXPECT_FALSE(Page->ConReconnect->isChecked());
}

TEST_F(SessionsTest, TheLinkKeysAreShownSavedAndCarriedByRenameAndCopy) {
    const std::string print(64, 'b');
    // Written straight to the store while Home is the session shown; the page picks the keys up
    // when Work is selected.
    Store.WriteLinkParam("C_Work", {true, true, print});
    Select("Work");
    EXPECT_TRUE(Page->ConTls->isChecked());
    EXPECT_TRUE(Page->ConReconnect->isChecked());
    Select("Home");
    EXPECT_FALSE(Page->ConTls->isChecked());

    Select("Work");
    // Changes one of the link settings, so the checks below can tell that saving leaves the other
    // keys of the section as they were.
    Page->ConReconnect->setChecked(false);
    Page->ConStore->click();
    EXPECT_EQ(Key("C_Work", "Reconnect"), "no");
    EXPECT_EQ(Key("C_Work", "TLS"), "yes");
    EXPECT_EQ(Key("C_Work", "TLSFingerprint"), print); // the trusted certificate stays

    Select("Home");
    Page->ConTls->setChecked(true);
    Page->ConStore->click();
    EXPECT_EQ(Key("C_Home", "TLS"), "yes");
    EXPECT_EQ(Key("C_Home", "Reconnect"), "<missing>"); // an older file's "no" stays unwritten

    Select("Work");
    Page->ConCopy->click();
    EXPECT_EQ(Key("C_Copy of Work", "TLS"), "yes");
    EXPECT_EQ(Key("C_Copy of Work", "TLSFingerprint"), print);
    AnswerName("Office");
    // The copy is the selected session after ConCopy, so this renames "Copy of Work" and not Work
    // itself; the keys have by then passed through a copy and a rename.
    Page->ConRen->click();
    EXPECT_EQ(Key("C_Office", "TLS"), "yes");
    EXPECT_EQ(Key("C_Office", "TLSFingerprint"), print);
}

TEST_F(SessionsTest, ListChangesStayAfterCancelAndReachTheNextWriteOfMain) {
    // A copy writes its section at once, so it stays listed (a New never saved does not).
    EXPECT_EQ(Exec([this] {
                  // Each show fills the page again and selects the default session, Home, which is
                  // why the copy is called "Copy of Home".
                  Page->ConCopy->click();
                  Form->ButtonCancel->click();
              }),
              mrCancel);
    // The main window's own record holds the change...
    EXPECT_EQ(*Current.Configurations, (NameList{"C_Home", "C_Work", "C_Copy of Home"}));
    // ... and its next write of "Main" stores it.
    Store.WriteMainParam(Current);
    // The file keeps the order of the shared list, with the newest name last.
    EXPECT_EQ(Key("Main", "AllConfigurations"), "C_Home,C_Work,C_Copy of Home");
}

TEST_F(SessionsTest, RefillAfterTheStyleListChangedShowsTheNewStyles) {
    // Added straight to the list, past the Styles page, so nothing tells the Connections page
    // about it. The next check shows that its box does not change by itself, and that
    // RefillSessions() is the step that brings the new style in.
    Form->State().Working.Styles->push_back("S_Bright");
    EXPECT_EQ(Page->ConStyles->findText(QStringLiteral("Bright")), -1);
    Form->RefillSessions();
    EXPECT_NE(Page->ConStyles->findText(QStringLiteral("Bright")), -1);
}

} // namespace
} // namespace ivok::test
