// SPDX-License-Identifier: GPL-2.0-or-later
// The [Speech] section: its values as read, what is written, and that nothing else changes.
#include "settings_fixture.h"
#include "speech_settings.h"

namespace ivok::test {
namespace {

using SpeechSettingsTest = SettingsFileTest;

// Checks the speech settings against literal file text, first reading from a table of files, then
// writing into a file that already has another section. Each table row gives the whole file and
// the two values the read must produce. Numbers outside the known range, such as 3, and words such
// as "all" fall back to Never, and Always is true only for "yes" in either case.
struct SpeechReadCase {
    const char* File;
    TSpeakLines Lines;
    bool Always;
};

TEST_F(SpeechSettingsTest, ValuesAsRead) {
    const SpeechReadCase cases[] = {
        {"", TSpeakLines::Never, false},
        {"[Speech]\r\nLines=1\r\n", TSpeakLines::TellsAndMentions, false},
        {"[Speech]\r\nLines=2\r\nAlways=yes\r\n", TSpeakLines::All, true},
        {"[Speech]\r\nLines=3\r\nAlways=YES\r\n", TSpeakLines::Never, true},
        {"[Speech]\r\nLines=all\r\nAlways=1\r\n", TSpeakLines::Never, false},
        {"[Main]\r\nLines=2\r\nAlways=yes\r\n", TSpeakLines::Never, false},
    };
    for (const SpeechReadCase& c : cases) {
        WriteFile(c.File);
        TSettings store;
        store.OpenSettings(Tmp.Path());
        TSpeechParam param;
        // Both fields start away from their defaults, so a read that left a missing or bad value
        // alone would fail.
        param.Lines = TSpeakLines::All;
        param.Always = true;
        ReadSpeechParam(store, param);
        EXPECT_EQ(param.Lines, c.Lines) << c.File;
        EXPECT_EQ(param.Always, c.Always) << c.File;
    }
}

TEST_F(SpeechSettingsTest, WrittenInASectionOfItsOwn) {
    WriteFile("[Main]\r\nAutorun=no\r\n");
    Store.OpenSettings(Tmp.Path());
    WriteSpeechParam(Store, {TSpeakLines::TellsAndMentions, true});
    // The new section goes after the existing one and takes over the file's CR LF line ends.
    EXPECT_EQ(Content(), "[Main]\r\nAutorun=no\r\n[Speech]\r\nLines=1\r\nAlways=yes\r\n");
    TMainParam main;
    Store.ReadMainParam(main);
    EXPECT_FALSE(main.Autorun);
    TSpeechParam back;
    ReadSpeechParam(Store, back);
    EXPECT_EQ(back, (TSpeechParam{TSpeakLines::TellsAndMentions, true}));
}

} // namespace
} // namespace ivok::test
