// SPDX-License-Identifier: GPL-2.0-or-later
// Highlighted lines in the running client: the rule's colour over the category's look, its
// sound, and the away window while away.
#include "fakes.h"
#include "std_pattern_engine.h"

#include <gtest/gtest.h>

namespace ivok::test {
namespace {

using Texts = std::vector<std::string>;

// Feeds server text to a logged-in client and checks what the view recorded: looks, beeps, sound
// commands and the lines of the away window. The fixture installs three rules that differ in
// colour and sound, so each result points back to one rule. The tests then read lines through the
// rig and compare the records, which add up until they are cleared.
THighlightRule Rule(std::string text, TColor color, THighlightSound sound) {
    THighlightRule rule;
    rule.Text = std::move(text);
    rule.Color = color;
    rule.Sound = sound;
    return rule;
}

class CoreHighlightRouting : public testing::Test {
protected:
    CoreRig Rig;
    TStdPatternEngine Engine;
    void SetUp() override {
        Rig.LogIn();
        Rig.Core.SetHighlightRules({Rule("pizza", 0xAA0001, THighlightSound::Beep),
                                    Rule("cake", 0xAA0002, THighlightSound::Wav),
                                    Rule("tea", 0xAA0003, THighlightSound::None)},
                                   &Engine);
        Rig.View.Looks.clear();
        Rig.View.Beeps = 0;
        Rig.View.Sounds.clear();
    }
};

struct RoutingCase {
    const char* Name;
    std::string Line;
    TColor Color; // 0: the category's own colour
    int Beeps;
    Texts Sounds;
};

TEST_F(CoreHighlightRouting, ColourAndSoundOfTheRule) {
    const std::string open = Rig.Core.SoundOpenCommand();
    const RoutingCase cases[] = {
        {"beep", "<bob> pizza now\r\n", 0xAA0001, 1, {}},
        {"wav", "<bob> CAKE!\r\n", 0xAA0002, 0, {open, "play sound from 0 notify"}},
        {"silent", "<bob> tea?\r\n", 0xAA0003, 0, {}},
        {"insideAWord", "<bob> pizzas\r\n", 0, 0, {}},
        {"ownTalkNever", "<ann> pizza\r\n", 0, 0, {}},
    };
    for (const RoutingCase& c : cases) {
        // The records add up over reads, so they are emptied before each case; otherwise index 0
        // below would still be the first case's line.
        Rig.View.Lines.clear();
        Rig.View.Looks.clear();
        Rig.View.Beeps = 0;
        Rig.View.Sounds.clear();
        Rig.Read(c.Line);
        ASSERT_EQ(Rig.View.Looks.size(), 1u) << c.Name;
        const int category = Rig.View.Lines[0].Category;
        // Starts from the category's whole look and swaps only the colour, so the comparison also
        // fails if a rule changes another part of the font.
        TFontParam expected = Rig.Core.Style().look(category);
        if (c.Color != 0) {
            expected.Color = c.Color;
        }
        EXPECT_EQ(Rig.View.Looks[0], expected) << c.Name;
        EXPECT_EQ(Rig.View.Beeps, c.Beeps) << c.Name;
        EXPECT_EQ(Rig.View.Sounds, c.Sounds) << c.Name;
    }
}

TEST_F(CoreHighlightRouting, HighlightedLinesGoToTheAwayWindowWhileAway) {
    Rig.SetPreferences([](TMainParam& p) { p.AwayWin = true; });
    Rig.Read("<bob> pizza before\r\n");
    EXPECT_TRUE(Rig.View.Away.empty());
    Rig.Read("<Qel> You are away\r\n");
    // Of these three lines the first and third match a rule. "tea" has no sound, yet its line
    // still reaches the away window.
    Rig.Read("12:00:01 <bob> pizza?\r\n12:00:02 <bob> nothing\r\n12:00:03 <bob> tea time\r\n");
    EXPECT_EQ(Rig.View.Away, (Texts{"12:00:01 <bob> pizza?", "12:00:03 <bob> tea time"}));
    // The return and a matching line come in one read: being back must already count for the
    // second line, so the total stays at 2.
    Rig.Read("<Qel> You are back\r\n<bob> pizza after\r\n");
    EXPECT_EQ(Rig.View.Away.size(), 2u);
}

TEST_F(CoreHighlightRouting, NoRulesNoHighlight) {
    Rig.Core.SetHighlightRules({}, &Engine);
    Rig.Read("<bob> pizza\r\n");
    ASSERT_EQ(Rig.View.Looks.size(), 1u);
    EXPECT_EQ(Rig.View.Looks[0], Rig.Core.Style().look(Rig.View.Lines[0].Category));
    EXPECT_EQ(Rig.View.Beeps, 0);
}

} // namespace
} // namespace ivok::test
