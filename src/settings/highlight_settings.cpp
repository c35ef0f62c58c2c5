// SPDX-License-Identifier: GPL-2.0-or-later
#include "highlight_settings.h"

#include "ini_file.h"
#include "value_forms.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace ivok {

namespace {

// Reads and writes the list of highlight rules as one section of the settings file. The section
// holds a Count and, for each rule, a set of keys ending in its number from 1, such as Text1 and
// Login1. Reading limits the count, tidies each rule and drops empty ones; writing replaces the
// whole section. Both sides must agree on key names and value forms, so a change to one needs the
// same change in the other.
std::string Key(const char* name, int index) {
    return name + std::to_string(index);
}

} // namespace

THighlightRules DefaultHighlightRules() {
    THighlightRule own;
    own.OwnLogin = true;
    return {own};
}

THighlightRules ReadHighlightRules(const TSettings& settings) {
    IniFile& f = settings.File_();
    IniBatch batch(f);
    // A missing section gives the default rule, but a section with Count 0 gives an empty list, so
    // a user who removed every rule does not get the default back.
    if (!f.SectionExists(kHighlightSection)) {
        return DefaultHighlightRules();
    }
    // A negative count reads as 0, and one that is too large stops at the limit, so a damaged file
    // cannot make the loop run long.
    const int count = std::clamp(forms::LeadingInt(f.ReadString(kHighlightSection, "Count", "0")),
                                 0, kMaxHighlightRules);
    THighlightRules rules;
    for (int n = 1; n <= count; ++n) {
        THighlightRule rule;
        rule.Text = f.ReadString(kHighlightSection, Key("Text", n), "");
        rule.OwnLogin = forms::ParseFlag(f.ReadString(kHighlightSection, Key("Login", n), "no"));
        rule.Regex = forms::ParseFlag(f.ReadString(kHighlightSection, Key("Regex", n), "no"));
        rule.MatchCase = forms::ParseFlag(f.ReadString(kHighlightSection, Key("Case", n), "no"));
        forms::ParseColour(f.ReadString(kHighlightSection, Key("Color", n), ""), rule.Color);
        const int sound = forms::LeadingInt(f.ReadString(kHighlightSection, Key("Sound", n), "0"));
        // Any other number, such as 7, means no sound. The numbers 1 and 2 are part of the file
        // format.
        rule.Sound = sound == 1   ? THighlightSound::Beep
                     : sound == 2 ? THighlightSound::Wav
                                  : THighlightSound::None;
        rule.On = forms::ParseFlag(f.ReadString(kHighlightSection, Key("On", n), "yes"));
        // An own-login rule has no text of its own, so leftovers in the file are discarded.
        if (rule.OwnLogin) {
            rule.Text.clear();
            rule.Regex = false;
        }
        // A rule with nothing to match is no rule.
        if (rule.OwnLogin || !rule.Text.empty()) {
            rules.push_back(std::move(rule));
        }
    }
    return rules;
}

void WriteHighlightRules(const TSettings& settings, const THighlightRules& rules) {
    IniFile& f = settings.File_();
    IniBatch batch(f);
    // Erased first, or going from three rules to one would leave the keys numbered 2 and 3 behind.
    f.EraseSection(kHighlightSection);
    // Rules past the limit are not saved, since reading would ignore them anyway.
    const int count = std::min(static_cast<int>(rules.size()), kMaxHighlightRules);
    f.WriteString(kHighlightSection, "Count", std::to_string(count));
    for (int n = 1; n <= count; ++n) {
        // Keys count from 1 and the vector from 0, so Text1 belongs to rules[0].
        const THighlightRule& rule = rules[static_cast<std::size_t>(n - 1)];
        // Room enough: "0x", eight digits for a 32-bit value and the closing zero take 11.
        char colour[16];
        std::snprintf(colour, sizeof colour, "0x%X", rule.Color);
        f.WriteString(kHighlightSection, Key("Text", n), rule.OwnLogin ? "" : rule.Text);
        f.WriteString(kHighlightSection, Key("Login", n), forms::FormatFlag(rule.OwnLogin));
        f.WriteString(kHighlightSection, Key("Regex", n), forms::FormatFlag(rule.Regex));
        f.WriteString(kHighlightSection, Key("Case", n), forms::FormatFlag(rule.MatchCase));
        f.WriteString(kHighlightSection, Key("Color", n), colour);
        f.WriteString(kHighlightSection, Key("Sound", n),
                      std::to_string(static_cast<int>(rule.Sound)));
        f.WriteString(kHighlightSection, Key("On", n), forms::FormatFlag(rule.On));
    }
    batch.UpdateFile();
}

} // namespace ivok
