// SPDX-License-Identifier: GPL-2.0-or-later
// The windows as assistive software finds them in the running program: built in the order of
// the program's entry on X11 with the accessibility bus up (with_accessibility_bus.sh), so Qt
// asks for each object's interface at its first event as it does under a screen reader, and
// an interface made and kept too early shows here. A process of its own: nothing else may
// make an interface first.
#include "away.h"
#include "ivok.h"
#include "ivok_accessible.h"
#include "support.h"

#include "application.h"
#include "options.h"
#include "settings.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

void Ignore(QAccessibleEvent* /*event*/) {}

TEST(AccessibleStart, TheWindowsAreWhatAScreenReaderExpects) {
    // The bridge comes up once the accessibility bus has answered.
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 20000))
        << "no accessibility bus: run under with_accessibility_bus.sh";
    // Events still make Qt build each interface; they need go no further.
    QAccessible::installUpdateHandler(&Ignore);

    TProgramDir dir("[Main]\r\nAutorun=no\r\n");
    // The program entry's order: the factories, then the windows.
    RegisterAccessibility();
    TFormIVOK form(dir.Path());
    TFormAway away;
    form.SetDialogs(nullptr, nullptr, &away);

    QAccessibleInterface* messages = QAccessible::queryAccessibleInterface(FindTextIn(form));
    ASSERT_NE(messages, nullptr);
    EXPECT_NE(messages->textInterface(), nullptr);
    EXPECT_EQ(messages->role(), QAccessible::Terminal);
    EXPECT_EQ(messages->text(QAccessible::Name), "Messages");

    QAccessibleInterface* awayText = QAccessible::queryAccessibleInterface(away.Memo);
    ASSERT_NE(awayText, nullptr);
    EXPECT_NE(awayText->textInterface(), nullptr);
    EXPECT_EQ(awayText->text(QAccessible::Name), "Away messages");

    struct TNamed {
        QObject* Object;
        QAccessible::Role Role;
        QString Name;
    };
    const TNamed named[] = {
        {&form, QAccessible::Window, form.windowTitle()},
        {&away, QAccessible::Window, away.windowTitle()},
        {FindUsersList(form), QAccessible::List, "Users"},
        {FindStatusBar(form), QAccessible::StatusBar, "Status"},
    };
    for (const TNamed& n : named) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(n.Object);
        ASSERT_NE(iface, nullptr) << n.Name.toStdString();
        EXPECT_EQ(iface->role(), n.Role) << n.Name.toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), n.Name) << n.Name.toStdString();
    }

    QAccessible::installUpdateHandler(nullptr);
}

// Focus events raised while the dialog opens, by objects that do not have the focus.
std::vector<std::string> StrayFocus;

void RecordStrayFocus(QAccessibleEvent* event) {
    auto* widget = qobject_cast<QWidget*>(event->object());
    if (event->type() == QAccessible::Focus && widget != nullptr && !widget->hasFocus()) {
        StrayFocus.push_back(widget->accessibleName().toStdString());
    }
}

// A screen reader speaks every focus event: items of lists on pages not shown, filled as the
// dialog opens, would be spoken before the control that really has the focus.
TEST(AccessibleStart, TheOptionsDialogOpensWithNoFocusEventFromHiddenLists) {
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 20000));
    TProgramDir dir("[Main]\r\nAutorun=no\r\nDefaultConfiguration=C_Home\r\n"
                    "AllConfigurations=C_Home,C_Work\r\nAllStyles=S_Plain,S_Dark\r\n"
                    "[C_Home]\r\nServer=home.example\r\nStyle=S_Plain\r\n"
                    "[C_Work]\r\nServer=work.example\r\nStyle=S_Dark\r\n");
    TSettings store;
    store.OpenSettings(dir.Path());
    TMainParam handOver;
    store.ReadMainParam(handOver);
    TFormOptions options(store, handOver, "Linux 6.1");

    StrayFocus.clear();
    QAccessible::installUpdateHandler(&RecordStrayFocus);
    options.show();
    QTest::qWait(200);
    QAccessible::installUpdateHandler(nullptr);
    options.hide();

    EXPECT_EQ(StrayFocus, std::vector<std::string>{});
}

} // namespace
} // namespace ivok::test

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    ivok::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
