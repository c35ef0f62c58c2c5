// SPDX-License-Identifier: GPL-2.0-or-later
// The [Notifications] and [Presence] sections: their values as read (a file without them
// notifies tells and mentions), what is written, and that nothing else changes.
#include "notify_settings.h"
#include "settings_fixture.h"

namespace ivok::test {
namespace {

using NotifySettingsTest = SettingsFileTest;

// File is the whole text of SETTINGS.OCF; the other two are the records that must come out of it,
// defaults included.
struct NotifyReadCase {
    const char* File;
    TNotifyParam Notify;
    TPresenceParam Presence;
};

TEST_F(NotifySettingsTest, ValuesAsRead) {
    // Only "yes", in any case, turns a switch on: "1" reads as no, just like "off". Keys under
    // [Main] do not count for these sections. IdleMinutes is taken from 5 and 1440, while 0, 1441,
    // -3 and "7m" give the default 15, so a number with text after it is refused whole.
    const NotifyReadCase cases[] = {
        {"", {true, true}, {false, false, 15}},
        {"[Notifications]\r\nTells=no\r\n", {false, true}, {false, false, 15}},
        {"[Notifications]\r\nTells=YES\r\nMentions=no\r\n", {true, false}, {false, false, 15}},
        {"[Notifications]\r\nTells=1\r\nMentions=off\r\n", {false, false}, {false, false, 15}},
        {"[Main]\r\nTells=no\r\nMentions=no\r\nIdleAway=yes\r\n", {true, true}, {false, false, 15}},
        {"[Presence]\r\nSortBySpoken=yes\r\nIdleAway=yes\r\nIdleMinutes=5\r\n",
         {true, true},
         {true, true, 5}},
        {"[Presence]\r\nIdleMinutes=0\r\n", {true, true}, {false, false, 15}},
        {"[Presence]\r\nIdleMinutes=1441\r\n", {true, true}, {false, false, 15}},
        {"[Presence]\r\nIdleMinutes=1440\r\n", {true, true}, {false, false, 1440}},
        {"[Presence]\r\nIdleMinutes=7m\r\n", {true, true}, {false, false, 15}},
        {"[Presence]\r\nIdleMinutes=-3\r\n", {true, true}, {false, false, 15}},
    };
    for (const NotifyReadCase& c : cases) {
        WriteFile(c.File);
        TSettings store;
        store.OpenSettings(Tmp.Path());
        // The opposite of the defaults, so a field that the read leaves alone shows up as a
        // failure. The same goes for the 99 minutes below, which no case expects.
        TNotifyParam notify{false, false};
        ReadNotifyParam(store, notify);
        EXPECT_EQ(notify, c.Notify) << c.File;
        TPresenceParam presence{true, true, 99};
        ReadPresenceParam(store, presence);
        EXPECT_EQ(presence, c.Presence) << c.File;
    }
}

TEST_F(NotifySettingsTest, WrittenInSectionsOfTheirOwn) {
    WriteFile("[Main]\r\nAutorun=no\r\n");
    Store.OpenSettings(Tmp.Path());
    WriteNotifyParam(Store, {false, true});
    WritePresenceParam(Store, {true, true, 30});
    // The new sections follow the existing text in the order of the two writes, and the lines keep
    // the file's CRLF ends. Every value is written out, even one equal to its default such as
    // Mentions=yes.
    EXPECT_EQ(Content(), "[Main]\r\nAutorun=no\r\n[Notifications]\r\nTells=no\r\nMentions=yes\r\n"
                         "[Presence]\r\nSortBySpoken=yes\r\nIdleAway=yes\r\nIdleMinutes=30\r\n");
    TMainParam main;
    Store.ReadMainParam(main);
    EXPECT_FALSE(main.Autorun);
    TNotifyParam notify;
    ReadNotifyParam(Store, notify);
    EXPECT_EQ(notify, (TNotifyParam{false, true}));
    TPresenceParam presence;
    ReadPresenceParam(Store, presence);
    EXPECT_EQ(presence, (TPresenceParam{true, true, 30}));
}

} // namespace
} // namespace ivok::test
