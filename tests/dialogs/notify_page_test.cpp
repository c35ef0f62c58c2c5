// SPDX-License-Identifier: GPL-2.0-or-later
// The Notifications page: filled from the file at each showing of its dialog (a file without
// the sections: tells and mentions on), written on Ok only, its controls named by their
// captions, the minutes usable only with going away when idle.
#include "modal_result.h"
#include "notify_page.h"
#include "options_page_rig.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// Takes the page through three showings of its dialog, changing controls and closing with
// different results, and compares both the controls and the stored settings after each step. The
// steps build on one another, since the third showing reads what the second one wrote. A separate
// test pins the captions, accessible names and the range of the minutes.
class NotifyPageTest : public test::TOptionsPageRig<TNotifyPage> {
protected:
    std::pair<TNotifyParam, TPresenceParam> Stored() const {
        // A separate settings object opened on the same folder reads what was really written, not
        // values still held in memory by the page.
        TSettings fresh;
        fresh.OpenSettings(Folder());
        TNotifyParam notify;
        ReadNotifyParam(fresh, notify);
        TPresenceParam presence;
        ReadPresenceParam(fresh, presence);
        return {notify, presence};
    }
};

TEST_F(NotifyPageTest, OkWritesAndCancelForgets) {
    Dialog.show();
    EXPECT_TRUE(Page->NotifyTells->isChecked());
    EXPECT_TRUE(Page->NotifyMentions->isChecked());
    EXPECT_FALSE(Page->SortBySpoken->isChecked());
    EXPECT_FALSE(Page->IdleAway->isChecked());
    EXPECT_EQ(Page->IdleMinutes->value(), 15);
    EXPECT_FALSE(Page->IdleMinutes->isEnabled());
    Page->NotifyMentions->setChecked(false);
    Page->IdleAway->setChecked(true);
    EXPECT_TRUE(Page->IdleMinutes->isEnabled());
    Page->IdleMinutes->setValue(5);
    // Closes with a result other than mrOk, so none of the edits above may reach the file.
    Dialog.done(0);
    EXPECT_EQ(Stored().first, (TNotifyParam{true, true}));
    EXPECT_EQ(Stored().second, (TPresenceParam{false, false, 15}));
    Dialog.show();
    // The page object still held the dropped edits, so this passes only if showing the dialog
    // loads the values again.
    EXPECT_TRUE(Page->NotifyMentions->isChecked());
    EXPECT_FALSE(Page->IdleAway->isChecked());
    Page->NotifyTells->setChecked(false);
    Page->SortBySpoken->setChecked(true);
    Page->IdleAway->setChecked(true);
    Page->IdleMinutes->setValue(5);
    Dialog.done(mrOk);
    EXPECT_EQ(Stored().first, (TNotifyParam{false, true}));
    EXPECT_EQ(Stored().second, (TPresenceParam{true, true, 5}));
    Dialog.show();
    EXPECT_FALSE(Page->NotifyTells->isChecked());
    EXPECT_EQ(Page->IdleMinutes->value(), 5);
    // The minutes must be usable right after loading, without a click on the check box.
    EXPECT_TRUE(Page->IdleMinutes->isEnabled());
}

TEST_F(NotifyPageTest, CaptionsAndNames) {
    // Each row pairs a control with its caption and its accessible name, which is the caption
    // without the ampersand.
    const std::pair<QWidget*, std::pair<const char*, const char*>> controls[] = {
        {Page->NotifyTells, {"Notify of &tells", "Notify of tells"}},
        {Page->NotifyMentions, {"Notify of lines that &name me", "Notify of lines that name me"}},
        {Page->SortBySpoken, {"Sort users by last s&poken", "Sort users by last spoken"}},
        {Page->IdleAway, {"Go &away when idle", "Go away when idle"}},
    };
    for (const auto& [widget, texts] : controls) {
        // The cast is unchecked, so a row added to the table must hold a check box.
        EXPECT_EQ(static_cast<QCheckBox*>(widget)->text(), texts.first);
        EXPECT_EQ(widget->accessibleName(), texts.second);
    }
    EXPECT_EQ(Page->IdleMinutes->accessibleName(), "Minutes idle");
    EXPECT_EQ(Page->IdleMinutes->minimum(), 1);
    EXPECT_EQ(Page->IdleMinutes->maximum(), 1440);
    // Takes the first label found, so another label placed earlier on the page would be picked
    // instead.
    const QLabel* label = Page->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "&Minutes idle :");
    // Without a buddy, the letter marked in a label moves the focus nowhere.
    EXPECT_EQ(label->buddy(), Page->IdleMinutes);
}

} // namespace
} // namespace ivok
