// SPDX-License-Identifier: GPL-2.0-or-later
// The away colour of a style: a style that stores none reads as light grey, never as black (the
// Default look is black, so black would hide every line while away); a stored one is kept. The
// demo's settings file gives its session a full style.
#include "settings_fixture.h"

#include <cstdlib>

namespace ivok::test {
namespace {

class AwayColourTest : public SettingsFileTest {};

TEST_F(AwayColourTest, AStyleWithoutAnAwayColourReadsLightGrey) {
    struct Case {
        const char* Name;
        const char* Section; // the style section's lines
        TColor Background;
        TColor Away;
    };
    const Case cases[] = {
        {"no Background key", "Font=Arial\n", 0xEEFFEE, 0xC0C0C0},
        {"background alone", "Background=0x123456\n", 0x123456, 0xC0C0C0},
        {"empty second number", "Background=0x123456,\n", 0x123456, 0xC0C0C0},
        {"stored away colour", "Background=0x123456,0x99CCFF\n", 0x123456, 0x99CCFF},
        {"stored black is kept", "Background=0xFFFFFF,0x0\n", 0xFFFFFF, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(std::string("[S_a]\n") + c.Section);
        TStyleParam style;
        style.AwayColor = 0x445566; // what the record held before: never shows through
        Store.ReadStyleParam(style, "S_a");
        EXPECT_EQ(style.Background, c.Background);
        EXPECT_EQ(style.AwayColor, c.Away);
    }
}

TEST_F(AwayColourTest, TheDemoSettingsGiveTheSessionAFullDefaultStyle) {
    const std::string command = "bash -c '. \"" IVOK_DEMO_SCRIPT "\" && demo_dir=\"" + Tmp.Path() +
                                "\" && write_client_settings'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string file = Content();
    for (const char* key : {"Font=", "Background=", "Default=", "Echo=", "Server=", "Me=", "Emote=",
                            "Other=", "AboutMe=", "MyTalk=", "Buttons="}) {
        EXPECT_NE(file.find(std::string("\n") + key, file.find("[S_Default]")), std::string::npos)
            << key;
    }
    Store.OpenSettings(Tmp.Path());
    TConfigParam session;
    Store.ReadConfigParam(session, "C_Demo");
    ASSERT_EQ(session.Style, "S_Default");
    TStyleParam style;
    Store.ReadStyleParam(style, session.Style);
    EXPECT_EQ(style.Background, 0xEEFFEEu);
    EXPECT_EQ(style.AwayColor, 0xC0C0C0u);
    EXPECT_EQ(style.Looks[tcDefault - 1], (TFontParam{8, 0x0, fsNone}));
}

} // namespace
} // namespace ivok::test
