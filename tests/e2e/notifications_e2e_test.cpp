// SPDX-License-Identifier: GPL-2.0-or-later
// Desktop notifications, who spoke when and going away when idle, on the main window against a
// scripted chat server. The notification service is a fake one registered by the test on the
// private session bus the test runs on (dbus-run-session): the exact calls it receives, none
// while the window is the active one, a click on a bubble, a service that never answers and no
// service at all.
#include "away.h"
#include "ivok.h"
#include "name.h"
#include "notifications.h"
#include "select.h"
#include "support.h"
#include "widget_text.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <set>

namespace ivok::test {

// The service's side of org.freedesktop.Notifications, on a bus connection of its own.
class FakeNotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The fields stand in the order of the parameters of Notify, which fills them by position; a
    // change to one order needs the same change to the other.
    struct Call {
        QString App;
        uint ReplacesId = 0;
        QString Icon;
        QString Summary;
        QString Body;
        QStringList Actions;
        QVariantMap Hints;
        int Timeout = 0;
    };

    // `answers`: false for a service that owns its name and never answers.
    explicit FakeNotificationService(bool answers) : Answers(answers) {
        // With a separate connection the client's calls really travel over the bus, as they would
        // to another process.
        Bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                            QStringLiteral("fake-notifications"));
        // The object is exported before the name is taken, so whoever sees the name can already
        // call it. If the export fails the name is not requested, and Registered stays false for
        // the tests to catch. Only slots are exported, which keeps Click off the bus.
        Registered = Bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                        QDBusConnection::ExportAllSlots) &&
                     Bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    // Gives up the name first, then the object, and closes the named connection so that the next
    // test can open a new one under the same name.
    ~FakeNotificationService() override {
        Bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        Bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
    }

    // Acts as the user clicking a bubble. The signal is a broadcast that carries whatever id it is
    // given, so the client has to tell its own bubbles from others.
    void Click(uint id) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << id << QStringLiteral("default");
        Bus.send(signal);
    }

    bool Registered = false;
    std::vector<Call> Calls;

public slots:
    uint Notify(const QString& app, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout) {
        // Recorded before the answer is decided, so calls to a service that never answers are
        // counted as well.
        Calls.push_back({app, replacesId, icon, summary, body, actions, hints, timeout});
        if (!Answers) {
            // Tells Qt to send no reply when the slot returns; the 0 below therefore never reaches
            // the caller, whose call stays pending.
            setDelayedReply(true); // and never answered
            return 0;
        }
        // A replaced bubble keeps its id and a new one takes the next number: the first sender
        // gets 41, a replacement of it gets 41 again, and a second sender gets 42.
        return replacesId != 0 ? replacesId : NextId++;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("actions")}; }

private:
    QDBusConnection Bus{QString()};
    bool Answers = true;
    // The tests expect 41 by value, so this start cannot be changed alone.
    uint NextId = 41;
};

namespace {

// Three users in three conditions: ann present, bob away and Cid in another channel. The call
// inside is qualified because this function hides the one of the same name that takes rows.
std::string WhoTable() {
    return ivok::test::WhoTable(
        {{"ann", "Hall", "0s"}, {"bob", "Hall", "*Away*"}, {"Cid", "Cellar", "2m"}});
}

// Runs the main window on a clock that the tests move by hand. A test that wants a notification
// service creates the fake before Start, then uses LookAway and LookBack to decide whether the
// window counts as attended. A failed ASSERT in one of the helpers ends only that helper; the test
// itself goes on, with the failure recorded.
class NotificationsTest : public ::testing::Test {
protected:
    void Start(const std::string& sections = {}) {
        TSettingsText settings;
        settings.Port = Server.Port();
        settings.StyleExtra = sections;
        Dir = std::make_unique<TProgramDir>(settings.Build());
        Form = std::make_unique<TFormIVOK>(Dir->Path());
        // The clock reads Now at each call, so adding seconds to Now makes time pass without
        // waiting. It is set before the presence settings are reloaded, or the idle time would
        // start from the real clock.
        Form->Clock = [this] { return Now; };
        Form->ReloadPresenceSettings(); // the idle time counted on this clock from now
        Away = std::make_unique<TFormAway>();
        Form->SetDialogs(new TFormSelection(Form.get()), new TFormName(Form.get()), Away.get());
        Form->show();
        TScriptedLogin login;
        login.WhoTable = WhoTable();
        login.BootCommand = "say hello ann";
        ASSERT_TRUE(RunScriptedLogin(Server, login));
        // Marks where the login's bytes end. Received must not be cleared after this, since
        // SentSinceLogin cuts at this offset and substr throws when the text is shorter.
        Sent = Server.Received.size();
    }
    // Another window takes the activity: IVOK is behind it.
    void LookAway() {
        Other.show();
        Other.activateWindow();
        // Activation is up to the window system and comes later than the request, so it is waited
        // for before the form is asked whether it is attended.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
        ASSERT_FALSE(Form->Attending());
    }
    void LookBack() {
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        ASSERT_TRUE(Form->Attending());
    }
    // Returns once the line is shown in the window. The call to the notification service may still
    // be on its way then, so tests wait for that separately.
    void Line(const std::string& line) {
        ASSERT_TRUE(SendUntilShown(Server, *Form, line + "\r\n", line)) << line;
    }
    // Waits for at least this many calls; a test that allows no more has to compare the size
    // itself.
    bool WaitForCalls(const FakeNotificationService& fake, std::size_t count) {
        return QTest::qWaitFor([&] { return fake.Calls.size() >= count; }, 10000);
    }
    // What the window sent since the login.
    std::string SentSinceLogin() { return SentBeforeBarrier(Server, *Form).substr(Sent); }
    // The form holds a pointer to the away window, so it has to go first. Left to the members,
    // destruction would run in reverse order of declaration and take Away before Form.
    void TearDown() override {
        Form.reset();
        Away.reset();
    }

    TScriptedServer Server;
    TModalAnswerer Answerer;
    std::unique_ptr<TProgramDir> Dir;
    std::unique_ptr<TFormIVOK> Form;
    std::unique_ptr<TFormAway> Away;
    QWidget Other;
    std::int64_t Now = 1000;
    std::size_t Sent = 0;
};

TEST_F(NotificationsTest, OneBubblePerSenderReplacedAndNoneWhileActive) {
    FakeNotificationService fake(true);
    ASSERT_TRUE(fake.Registered);
    Start();
    LookAway();
    Line("<Qel> Bruno tells you: hi");
    ASSERT_TRUE(WaitForCalls(fake, 1));
    // A reference into the vector, good only until the next recorded call may move the elements;
    // it is not used after the next line is sent.
    const FakeNotificationService::Call& first = fake.Calls[0];
    EXPECT_EQ(first.App, "IVOK");
    EXPECT_EQ(first.ReplacesId, 0u);
    EXPECT_EQ(first.Icon, "");
    EXPECT_EQ(first.Summary, "Bruno");
    EXPECT_EQ(first.Body, "hi");
    EXPECT_EQ(first.Actions, QStringList({"default", "Tell"}));
    EXPECT_EQ(first.Hints.value("category").toString(), "im.received");
    EXPECT_EQ(first.Hints.value("desktop-entry").toString(), "ivok");
    EXPECT_EQ(first.Timeout, -1);
    // The answer (id 41) must be in before the next line can replace the bubble.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Notifications().Notifier().Pending() == 0; }));

    Line("<Qel> Bruno asks you: <b>lunch</b> & more?");
    // The server sends é as the single byte E9; the bubble must show the same letter, which the
    // check below writes as the UTF-8 bytes C3 A9.
    Line("<Qel> Bruno replies: \xe9t\xe9");
    Line("<Carl> ann, look");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Form->Notifications().Notifier().Pending() == 0 && fake.Calls.size() >= 3 &&
                   fake.Calls.back().Summary != "Bruno (2)";
        },
        10000));
    std::set<uint> brunoIds;
    QString lastBruno;
    QString lastBrunoBody;
    // How the later calls for Bruno and Carl interleave depends on when answers arrive, so the
    // loop accepts any order and keeps the last state of Bruno's bubble.
    for (std::size_t i = 1; i < fake.Calls.size(); ++i) {
        const auto& call = fake.Calls[i];
        if (call.Summary.startsWith("Bruno")) {
            brunoIds.insert(call.ReplacesId);
            lastBruno = call.Summary;
            lastBrunoBody = call.Body;
        } else {
            EXPECT_EQ(call.Summary, "Carl");
            EXPECT_EQ(call.Body, "ann, look");
            EXPECT_EQ(call.ReplacesId, 0u);
        }
    }
    // Every later call for Bruno replaces bubble 41, while Carl, a new sender, starts with 0. The
    // count in the title covers all three of Bruno's lines.
    EXPECT_EQ(brunoIds, (std::set<uint>{41}));
    EXPECT_EQ(lastBruno, "Bruno (3)");
    EXPECT_EQ(lastBrunoBody, QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    // The first answer was in: the second line went at once, its text escaped for markup.
    EXPECT_EQ(fake.Calls[1].Summary, "Bruno (2)");
    EXPECT_EQ(fake.Calls[1].Body, "&lt;b&gt;lunch&lt;/b&gt; &amp; more?");

    // At the window: nothing, and the counts start again.
    LookBack();
    const std::size_t before = fake.Calls.size();
    Line("<Qel> Bruno tells you: seen?");
    Line("<Dana> ann!");
    LookAway();
    // A line after those: any call they had made would have come first.
    Line("<Qel> Bruno tells you: back");
    ASSERT_TRUE(WaitForCalls(fake, before + 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Notifications().Notifier().Pending() == 0; }));
    // Exactly one more call: the two lines shown while the window was active made none. The title
    // is back to "Bruno" without a count, yet the old bubble 41 is still the one replaced.
    ASSERT_EQ(fake.Calls.size(), before + 1);
    EXPECT_EQ(fake.Calls.back().Summary, "Bruno");
    EXPECT_EQ(fake.Calls.back().Body, "back");
    EXPECT_EQ(fake.Calls.back().ReplacesId, 41u);
    EXPECT_TRUE(Answerer.Boxes().empty());
}

TEST_F(NotificationsTest, AClickBringsTheWindowBackWithATellStarted) {
    FakeNotificationService fake(true);
    ASSERT_TRUE(fake.Registered);
    Start();
    Form->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->isMinimized(); }));
    Line("<Qel> Bruno tells you: hi");
    // The client learns the id 41 from the answer, so the answer has to be in before the click can
    // be matched to Bruno.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Notifications().Notifier().Pending() == 0; }));
    ASSERT_EQ(fake.Calls.size(), 1u);
    fake.Click(7); // not one of ours
    fake.Click(41);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->isMinimized(); }, 10000));
    EXPECT_TRUE(Form->isVisible());
    // The tell is only started: the caret stands after the 11 characters of "tell Bruno ", and
    // nothing has been sent.
    EXPECT_EQ(Form->InputText(), "tell Bruno ");
    EXPECT_EQ(Form->InputCaret(), 11u);
    EXPECT_EQ(SentSinceLogin(), "");
}

TEST_F(NotificationsTest, AServiceThatNeverAnswersHoldsNoTypedLine) {
    FakeNotificationService fake(false);
    ASSERT_TRUE(fake.Registered);
    Start();
    LookAway();
    Line("<Qel> Bruno tells you: hi");
    ASSERT_TRUE(WaitForCalls(fake, 1));
    // The first call is unanswered, so this line must be held back rather than sent as a second
    // call.
    Line("<Qel> Bruno tells you: again");
    // The user types while the call is out.
    auto* input = FindTextSend(*Form);
    QTest::keyClicks(input, "say still here");
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(SentSinceLogin(), "say still here\r\n");
    // Sent while the call was still out: it held nothing, and no second call went meanwhile.
    EXPECT_EQ(Form->Notifications().Notifier().Pending(), 1);
    EXPECT_EQ(fake.Calls.size(), 1u);
    EXPECT_TRUE(Answerer.Boxes().empty());
}

TEST_F(NotificationsTest, NoServiceNoBubbleAndNoErrorBox) {
    Start();
    LookAway();
    Line("<Qel> Bruno tells you: hi");
    // With no service on the bus the call fails, and the failure must bring the pending count back
    // to 0. The second line then goes the same way, to show that one failure leaves nothing stuck.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Notifications().Notifier().Pending() == 0; }));
    Line("<Qel> Bruno tells you: again");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Notifications().Notifier().Pending() == 0; }));
    EXPECT_TRUE(Answerer.Boxes().empty());
    EXPECT_EQ(SentSinceLogin(), "");
}

TEST_F(NotificationsTest, TheUsersPaneShowsWhoSpokeWhen) {
    Start();
    Line("<bob> hi all");
    Now += 3 * 60;
    // An action relayed by Qel counts as Cid speaking, not Qel. Bob spoke at 1000 and Cid at 1180;
    // the clock is then moved to 1660, which is 660 and 480 seconds later.
    Line("<Qel> * Cid waves");
    Now += 8 * 60; // bob: 11 min, Cid: 8 min, ann never
    auto* list = FindUsersList(*Form);
    ASSERT_EQ(list->Rows(), QStringList({"ann01", "bob11", "Cid00"}));
    struct Expected {
        const char* Tip;
        const char* Description;
        bool Faded;
    };
    // In row order: ann has not spoken and gets no text, bob is away and is the only one faded,
    // and Cid sits in the Cellar, which is named as another channel without fading.
    const Expected expected[] = {
        {"", "", false},
        {"11 min", "away, 11 min", true},
        {"8 min", "in another channel, 8 min", false},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list->item(row)->data(Qt::ToolTipRole).toString(), expected[row].Tip);
        EXPECT_EQ(list->item(row)->data(Qt::AccessibleDescriptionRole).toString(),
                  expected[row].Description);
        EXPECT_EQ(list->LookOf(row).Faded, expected[row].Faded);
    }
    Now += 70 * 60;
    // The clock stands at 5860, so bob spoke 4860 seconds or 81 minutes ago. No event runs between
    // moving the clock and reading the tip, so the age is worked out when it is asked for.
    EXPECT_EQ(list->item(1)->data(Qt::ToolTipRole).toString(), "1 h 21");
}

TEST_F(NotificationsTest, SortedByLastSpokenWhenChosen) {
    Start("[Presence]\r\nSortBySpoken=yes\r\n");
    auto* list = FindUsersList(*Form);
    ASSERT_EQ(list->Rows(), QStringList({"ann01", "bob11", "Cid00"}));
    Line("<Cid> first");
    // Gives the two lines different times, so that their order by last spoken is settled.
    Now += 10;
    Line("<Qel> bob tells you: second");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->Rows().first() == "bob11"; }));
    // The latest speaker comes first, a tell counts as speaking, and ann, who has said nothing,
    // goes to the end.
    EXPECT_EQ(list->Rows(), QStringList({"bob11", "Cid00", "ann01"}));
}

TEST_F(NotificationsTest, AwayWhenIdleAndBackOnTheFirstKey) {
    Start("[Presence]\r\nIdleAway=yes\r\nIdleMinutes=2\r\n");
    LookAway();
    // Two minutes are 120 seconds: at 119 nothing may happen, and one second more reaches the
    // limit. IdleTick is called directly so that the test need not wait for a timer.
    Now += 119;
    Form->IdleTick();
    EXPECT_EQ(SentSinceLogin(), "");
    Now += 1;
    Form->IdleTick();
    EXPECT_EQ(SentSinceLogin(), "set away on\r\n");
    EXPECT_EQ(FindStatusBar(*Form)->Panel(5), "Away");
    Line("<Qel> You are away");
    Now += 600;
    Form->IdleTick();
    // Neither a further idle tick while already away nor a mere mouse move may send anything.
    QTest::mouseMove(FindTextSend(*Form));
    EXPECT_EQ(SentSinceLogin(), "set away on\r\n");
    // Shift types no character but still counts as the user being back. The second press below
    // sends nothing, because the away state has already been ended.
    QTest::keyClick(FindTextSend(*Form), Qt::Key_Shift);
    EXPECT_EQ(SentSinceLogin(), "set away on\r\nset away off\r\n");
    EXPECT_EQ(FindStatusBar(*Form)->Panel(5), "");
    QTest::keyClick(FindTextSend(*Form), Qt::Key_Shift);
    EXPECT_EQ(SentSinceLogin(), "set away on\r\nset away off\r\n");
}

TEST_F(NotificationsTest, IdleNeverUndoesAnAwaySetByHandNorInterruptsTyping) {
    Start("[Presence]\r\nIdleAway=yes\r\nIdleMinutes=1\r\n");
    LookBack();
    // An unfinished line in the attended window holds off going away, even after an hour against a
    // limit of one minute.
    QTest::keyClicks(FindTextSend(*Form), "half a li");
    Now += 3600;
    Form->IdleTick();
    EXPECT_EQ(SentSinceLogin(), "");
    // The server reports an away that the client did not ask for, so it counts as set by hand: the
    // idle tick adds no second one, and the key press must not take it back.
    Line("<Qel> You are away");
    LookAway();
    Now += 3600;
    Form->IdleTick();
    QTest::keyClick(FindTextSend(*Form), Qt::Key_Shift);
    EXPECT_EQ(SentSinceLogin(), "");
}

} // namespace
} // namespace ivok::test

#include "notifications_e2e_test.moc"
