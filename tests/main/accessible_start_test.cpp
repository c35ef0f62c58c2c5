// The windows as assistive software finds them in the running program: built in the order of
// the program's entry, with a screen reader listening from the first moment, so that an
// interface Qt made and kept too early shows here. This file runs in a process of its own:
// nothing else may make an interface first.
#include "away.h"
#include "ivok.h"
#include "ivok_accessible.h"
#include "support.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace ivok::test {
namespace {

void Ignore(QAccessibleEvent* /*event*/) {}

TEST(AccessibleStart, TheWindowsAreWhatAScreenReaderExpects) {
    // As with a screen reader running: every event asks for its object's interface at once.
    QAccessible::installUpdateHandler(&Ignore);
    QAccessible::setActive(true);

    TProgramDir dir("[Main]\r\nAutorun=no\r\n");
    // The program entry's order: the factories, then the windows.
    RegisterAccessibility();
    TFormIVOK form(dir.Path());
    TFormAway away;
    form.SetDialogs(nullptr, nullptr, &away);

    QAccessibleInterface* messages = QAccessible::queryAccessibleInterface(FindTextIn(form));
    ASSERT_NE(messages, nullptr);
    EXPECT_NE(messages->textInterface(), nullptr);
    EXPECT_EQ(messages->role(), QAccessible::EditableText);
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

    QAccessible::setActive(false);
    QAccessible::installUpdateHandler(nullptr);
}

} // namespace
} // namespace ivok::test
