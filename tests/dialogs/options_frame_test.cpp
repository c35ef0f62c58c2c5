// SPDX-License-Identifier: GPL-2.0-or-later
// The options dialog's frame: its pages, OK taking the preferences back,
// the minutes that are not an integer, and the names and tab order a keyboard user meets.
#include "general_page.h"
#include "options_fixture.h"
#include "sessions_page.h"
#include "version.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace ivok::test {
namespace {

// Drives the whole options dialog through the OptionsTest fixture. Start() comes first in each
// test that uses Form; Exec() then shows the dialog, runs the lambda while it is up and gives back
// the modal result, or kLeftOpen when the dialog did not close. Values that OK accepts arrive in
// HandOver, and error boxes are recorded in Messages. The tests of names and tab order skip the
// modal show and read the controls directly, after FormShow() where the pages must be filled
// first.
TEST_F(OptionsTest, FramePagesAndButtons) {
    Start();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("IVOK Options"));
    auto* pages = Find<QTabWidget>("PageControl");
    // Stops the test on a wrong count, because the loop below dereferences widget(i) for eight
    // pages and a missing page would be null.
    ASSERT_EQ(pages->count(), 8);
    const char* names[] = {"General", "Connections", "Styles1",       "Styles2",
                           "About",   "Speech",      "Notifications", "Highlights"};
    // Captions match the object names by index and differ for two pages: Styles1 reads "Styles"
    // and Styles2 reads "More Styles".
    const char* captions[] = {"General", "Connections", "Styles",        "More Styles",
                              "About",   "Speech",      "Notifications", "Highlights"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), QLatin1String(names[i]));
        EXPECT_EQ(pages->tabText(i), QLatin1String(captions[i]));
    }
    EXPECT_EQ(pages->currentIndex(), 0);
    // The ampersand marks the mnemonic letter; taking it out lets the mnemonic move without
    // touching this test.
    EXPECT_EQ(Form->GenButtonOk->text().remove(QLatin1Char('&')), QStringLiteral("Ok"));
    EXPECT_TRUE(Form->GenButtonOk->isDefault());
    EXPECT_EQ(Form->ButtonCancel->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
    EXPECT_EQ(Find<QLabel>("AboVersion")->text(), QStringLiteral("v " IVOK_VERSION));
    EXPECT_EQ(Find<QLabel>("AboWinVersion")->text(), QStringLiteral("Running under Linux 6.1"));
    EXPECT_EQ(Find<QLabel>("AboDescription")->text(),
              QStringLiteral("A Windows 9x/Me/NT 4.0/2000/XP <Qel> Chat client !"));
    EXPECT_EQ(Find<QLabel>("AboBanner")->size(), QSize(457, 33));
}

// Both shows use the same Form, so the page index set in the first is what the second one starts
// from.
TEST_F(OptionsTest, TheFrameAndEscapeAreCancelAndALaterShowKeepsThePage) {
    Start();
    auto* pages = Find<QTabWidget>("PageControl");
    EXPECT_EQ(Exec([&] {
                  pages->setCurrentIndex(TFormOptions::kPageAbout);
                  Form->close();
              }),
              mrCancel);
    EXPECT_EQ(Exec([&] {
                  // Checked before Escape is pressed, so the page can only come from the previous
                  // show.
                  EXPECT_EQ(pages->currentIndex(), TFormOptions::kPageAbout);
                  QTest::keyClick(Form.get(), Qt::Key_Escape);
              }),
              mrCancel);
}

// One OK has to gather edits from two pages: the General page goes into HandOver, the Connections
// page into the section of its session.
TEST_F(OptionsTest, OkTakesThePreferencesBackAndSavesTheShownSession) {
    Start();
    EXPECT_EQ(Exec([&] {
                  Find<QCheckBox>("GenNickSU")->setChecked(false);
                  Find<QLineEdit>("GenKATime")->setText(QStringLiteral("12"));
                  Find<QLineEdit>("ConLogin")->setText(QStringLiteral("bob"));
                  Form->GenButtonOk->click();
              }),
              mrOk);
    EXPECT_FALSE(HandOver.LoginWin);
    EXPECT_EQ(HandOver.KeepAliveMinutes, 12);
    // The hand-over set still shares the main window's lists.
    EXPECT_EQ(HandOver.Configurations, Current.Configurations);
    // OK saved the session shown on the Connections page.
    EXPECT_EQ(Session("C_Home").Login, "bob");
    // What the main window then writes.
    Store.WriteMainParam(HandOver);
    EXPECT_EQ(Key("Main", "LoginWin"), "no");
    // The key joins the minutes and the command with a comma: the typed 12 and the command this
    // test leaves alone, "say hi".
    EXPECT_EQ(Key("Main", "KeepAlive"), "12,say hi");
}

// Name becomes the last part of the test's name, so it must be unique and hold only letters and
// digits. Typed goes into the box and is expected back, quoted, in the message.
struct BadMinutesCase {
    const char* Name;
    const char* Typed;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class BadMinutesTest : public OptionsTest, public ::testing::WithParamInterface<BadMinutesCase> {};

TEST_P(BadMinutesTest, KeepTheDialogOpenOnTheGeneralPageWithTheErrorShown) {
    Start();
    auto* minutes = Find<QLineEdit>("GenKATime");
    EXPECT_EQ(Exec([&] {
                  // Leaves the General page first, so that finding it current after OK proves the
                  // dialog went back to it.
                  Form->PageControl->setCurrentIndex(TFormOptions::kPageAbout);
                  // setText() gets past the filter that typed keys meet, so a text such as "ten"
                  // reaches the check made by OK.
                  minutes->setText(QString::fromLatin1(GetParam().Typed));
                  // A valid edit beside the bad one: if OK took values one by one, LoginWin could
                  // already be false when the minutes are refused.
                  Find<QCheckBox>("GenNickSU")->setChecked(false);
                  Form->GenButtonOk->click();
                  EXPECT_TRUE(Form->isVisible());
                  EXPECT_EQ(Form->PageControl->currentIndex(), TFormOptions::kPageGeneral);
                  // focusWidget() names the child that holds the focus within the form, even when
                  // the window itself is not the active one.
                  EXPECT_EQ(Form->focusWidget(), minutes);
              }),
              kLeftOpen);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text,
              std::string("'") + GetParam().Typed + "' is not a valid integer value");
    EXPECT_EQ(Messages[0].Icon, TMsgIcon::Error);
    // Nothing was taken.
    EXPECT_TRUE(HandOver.LoginWin);
    EXPECT_EQ(HandOver.KeepAliveMinutes, 5);
}

// The generator ends each test name with the case's Name, for example "/Letters", where GoogleTest
// would otherwise put an index.
INSTANTIATE_TEST_SUITE_P(Minutes, BadMinutesTest,
                         ::testing::Values(BadMinutesCase{"Empty", ""},
                                           BadMinutesCase{"Letters", "ten"},
                                           BadMinutesCase{"Decimal", "1.5"},
                                           BadMinutesCase{"LoneMinus", "-"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ParseMinutesTest, AnOptionalMinusAndDigits) {
    // The values follow as 7, 15, -3, 7, each unlike the one before it, so a call that returned
    // true without storing a result would be noticed.
    int minutes = 7;
    EXPECT_TRUE(ParseMinutes("15", minutes));
    EXPECT_EQ(minutes, 15);
    EXPECT_TRUE(ParseMinutes("-3", minutes));
    EXPECT_EQ(minutes, -3);
    EXPECT_TRUE(ParseMinutes("007", minutes));
    EXPECT_EQ(minutes, 7);
    // The whole text must fit: "1e3" is not read as 1, blanks are not skipped and a plus sign is
    // refused although a minus is allowed.
    for (const char* bad : {"", "-", " 5", "5 ", "+5", "1e3", "--1"}) {
        EXPECT_FALSE(ParseMinutes(bad, minutes)) << bad;
    }
}

TEST_F(OptionsTest, EveryControlHasANameAPersonWouldRead) {
    Start();
    const std::pair<const char*, const char*> expected[] = {
        {"GenAutoRun", "Enable Autorun with session :"},
        {"GenAutoSession", "Autorun session"},
        {"GenKA", "Enable KeepAlive"},
        {"GenKATime", "Timer :"},
        {"GenKaCmd", "Command :"},
        {"GenNickSU", "Show users window at start-up"},
        {"GenMoveWin", "Move others windows with IVOK window"},
        {"GenCompTellGNet", "GNet mode"},
        {"GenBeepWav", "Beep with a Wav :"},
        {"GenWav", "Location of the Wav file"},
        {"GenChooseWav", "Choose a Wav File"},
        {"ConNew", "New session"},
        {"ConRen", "Rename a session"},
        {"ConDel", "Delete a session"},
        {"ConCopy", "Copy a session"},
        {"ConList", "Sessions"},
        {"ConServer", "Server :"},
        {"ConPort", "Port :"},
        {"ConLogin", "Login :"},
        {"ConPassword", "Password :"},
        {"ConStyles", "Style :"},
        {"ConBootCmd", "At login, send :"},
        {"ConStore", "Save this session"},
        {"GenButtonOk", "Ok"},
        {"ButtonCancel", "Cancel"},
    };
    for (const auto& [object, name] : expected) {
        // Blanks around a name are forgiven; the words, the case and the colon must match. The
        // object name is printed so that a failure tells which row is wrong.
        EXPECT_EQ(AccessibleName(Find<QWidget>(object)).trimmed(), QLatin1String(name)) << object;
    }
}

TEST_F(OptionsTest, ThePromptOfTheSessionsPageIsNamedByItsCaption) {
    Start();
    Form->FormShow();
    // Queued before the click, because the prompt is answered while the click is still running.
    // Name is the one prompt for both New and Rename, so its accessible name has to follow the
    // caption each time.
    Answers.push_back([this](QDialog&) {
        EXPECT_EQ(AccessibleName(Name.Name), QStringLiteral("Session name :"));
        return int(mrCancel);
    });
    Form->Connections->ConNew->click();
    Answers.push_back([this](QDialog&) {
        EXPECT_EQ(AccessibleName(Name.Name), QStringLiteral("New name :"));
        return int(mrCancel);
    });
    Form->Connections->ConRen->click();
}

// The controls of `page` that take the focus, in the order the tab key reaches them.
std::vector<std::string> TabOrder(QWidget* page, QWidget* first) {
    std::vector<std::string> order;
    QWidget* at = first;
    // The focus chain is a ring. Testing after the step visits the starting control once and ends
    // when the walk comes back to it.
    do {
        // The ring runs through the whole window, so controls outside the page are dropped, as are
        // disabled ones, where the tab key does not stop. Visibility is not tested, which lets a
        // page that is not the current one be walked too.
        if (page->isAncestorOf(at) && at->focusPolicy() & Qt::TabFocus && at->isEnabled()) {
            order.push_back(at->objectName().toStdString());
        }
        at = at->nextInFocusChain();
    } while (at != first);
    return order;
}

TEST_F(OptionsTest, TheTabKeyWalksEachPageInReadingOrder) {
    Start();
    Form->FormShow();
    // Sets this box to a known state before the walk, since the list expected below holds enabled
    // controls only.
    Find<QCheckBox>("GenAutoLog")->setChecked(false);
    const std::vector<std::string> general = {
        "GenAutoRun", "GenAutoSession", "GenKA",  "GenKATime",       "GenKaCmd",
        "GenNickSU",  "GenEsc",         "GenSB",  "GenAutoLog",      "GenAskLog",
        "GenUDMode",  "GenMoveWin",     "GenAW",  "GenCompTellGNet", "GenCompTellFreeQel",
        "GenBeepPC",  "GenBeepWav",     "GenWav", "GenChooseWav"};
    EXPECT_EQ(TabOrder(Form->General, Find<QWidget>("GenAutoRun")), general);
    const std::vector<std::string> sessions = {
        "ConNew", "ConRen",   "ConDel",      "ConCopy",   "ConList",    "ConServer",    "ConPort",
        "ConTls", "ConLogin", "ConPassword", "ConStyles", "ConBootCmd", "ConReconnect", "ConStore"};
    EXPECT_EQ(TabOrder(Form->Connections, Find<QWidget>("ConNew")), sessions);
}

} // namespace
} // namespace ivok::test
