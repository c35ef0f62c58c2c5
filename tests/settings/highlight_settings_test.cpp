// SPDX-License-Identifier: GPL-2.0-or-later
// The [Highlights] section: the rules as read, what is written, and that nothing else changes.
#include "highlight_settings.h"
#include "settings_fixture.h"

namespace ivok::test {
namespace {

using HighlightSettingsTest = SettingsFileTest;

// Builds rules in memory and compares them with what is read from, or written to, a settings file.
// Reading cases start from file text and expect a rule list; the writing test starts from a list,
// checks the exact file text and then reads it back. A rule made here has its text set and the
// type's defaults elsewhere, so each test states just what differs.
THighlightRule Word(std::string text) {
    THighlightRule rule;
    rule.Text = std::move(text);
    return rule;
}

struct HighlightReadCase {
    const char* Name;
    const char* File;
    THighlightRules Expected;
};

TEST_F(HighlightSettingsTest, RulesAsRead) {
    THighlightRule full = Word("a(b)?");
    full.Regex = true;
    full.MatchCase = true;
    full.Color = 0xFF8800;
    full.Sound = THighlightSound::Wav;
    full.On = false;
    THighlightRule beep = Word("bob");
    beep.Sound = THighlightSound::Beep;
    // The file for this case also has a text and Regex1=yes, yet the expected rule has neither: a
    // login rule drops both.
    THighlightRule ownOff;
    ownOff.OwnLogin = true;
    ownOff.On = false;
    // A missing section gives the default rules, but a section without a count gives none, so a
    // user who removed every rule does not get the default back. A count beyond the stored keys is
    // harmless because a missing text reads as empty and is skipped.
    const HighlightReadCase cases[] = {
        {"noSectionGivesTheLogin", "[Main]\r\nAutorun=no\r\n", DefaultHighlightRules()},
        {"countZeroGivesNone", "[Highlights]\r\nCount=0\r\n", {}},
        {"emptySectionGivesNone", "[Highlights]\r\n", {}},
        {"everyField",
         "[Highlights]\r\nCount=1\r\nText1=a(b)?\r\nRegex1=yes\r\nCase1=yes\r\nColor1=0xFF8800\r\n"
         "Sound1=2\r\nOn1=no\r\n",
         {full}},
        {"missingFieldsTakeDefaults",
         "[Highlights]\r\nCount=2\r\nText1=bob\r\nSound1=1\r\nText2=x\r\n",
         {beep, Word("x")}},
        {"unknownSoundIsNone", "[Highlights]\r\nCount=1\r\nText1=x\r\nSound1=7\r\n", {Word("x")}},
        {"emptyTextSkipped", "[Highlights]\r\nCount=2\r\nText1=\r\nText2=y\r\n", {Word("y")}},
        {"loginRuleIgnoresText",
         "[Highlights]\r\nCount=1\r\nLogin1=yes\r\nText1=zzz\r\nRegex1=yes\r\nOn1=no\r\n",
         {ownOff}},
        {"countBeyondTheKeys", "[Highlights]\r\nCount=3\r\nText1=x\r\n", {Word("x")}},
        {"negativeCount", "[Highlights]\r\nCount=-4\r\nText1=x\r\n", {}},
    };
    for (const HighlightReadCase& c : cases) {
        WriteFile(c.File);
        // A new store for each case keeps anything read from the previous file out of the result.
        TSettings store;
        store.OpenSettings(Tmp.Path());
        EXPECT_EQ(ReadHighlightRules(store), c.Expected) << c.Name;
    }
}

TEST_F(HighlightSettingsTest, WrittenInASectionOfItsOwnAndReadBack) {
    // Text3 is left from a longer list and must be gone after the write, although the new list has
    // just two rules.
    WriteFile("[Main]\r\nAutorun=no\r\n[Highlights]\r\nCount=3\r\nText3=old\r\n");
    Store.OpenSettings(Tmp.Path());
    // Rules hold Windows-1252 in memory, so the byte E9 here is C3 A9 in the file below.
    THighlightRule expr = Word("h\xe9llo|x");
    expr.Regex = true;
    expr.Color = 0xABCDEF;
    expr.Sound = THighlightSound::Beep;
    const THighlightRules rules = {DefaultHighlightRules().front(), expr};
    WriteHighlightRules(Store, rules);
    EXPECT_EQ(Content(),
              "[Main]\r\nAutorun=no\r\n[Highlights]\r\nCount=2\r\nText1=\r\nLogin1=yes\r\n"
              "Regex1=no\r\nCase1=no\r\nColor1=0xC0\r\nSound1=0\r\nOn1=yes\r\n"
              "Text2=h\xc3\xa9llo|x\r\nLogin2=no\r\nRegex2=yes\r\nCase2=no\r\n"
              "Color2=0xABCDEF\r\nSound2=1\r\nOn2=yes\r\n");
    TMainParam main;
    Store.ReadMainParam(main);
    EXPECT_FALSE(main.Autorun);
    EXPECT_EQ(ReadHighlightRules(Store), rules);
    // An empty list must leave the section in place; without it the next read would return the
    // default rule.
    WriteHighlightRules(Store, {});
    EXPECT_EQ(ReadHighlightRules(Store), THighlightRules{});
}

} // namespace
} // namespace ivok::test
