// SPDX-License-Identifier: GPL-2.0-or-later
// The highlight rules: words, phrases or expressions that mark a line, each with its colour, its
// sound and an on/off switch. They live in a [Highlights] section of the settings file of their
// own, which older copies of the program never read.
#pragma once

#include "settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ivok {

// The sound a highlighted line plays: the same two choices as the bell.
enum class THighlightSound : int {
    None = 0,
    Beep = 1, // the system's exclamation sound
    Wav = 2,  // the notification sound file of the preferences
};

struct THighlightRule {
    // The word or phrase (or expression) in Windows-1252; empty for the login rule.
    std::string Text;
    // The rule that matches the user's own login, whatever it is at the time.
    bool OwnLogin = false;
    bool Regex = false;      // Text is a regular expression
    bool MatchCase = false;  // case-insensitive unless set
    TColor Color = 0x0000C0; // dark red (lowest byte red)
    THighlightSound Sound = THighlightSound::None;
    bool On = true;
    bool operator==(const THighlightRule&) const = default;
};

using THighlightRules = std::vector<THighlightRule>;

inline constexpr const char* kHighlightSection = "Highlights";
// More are never read: the page refuses to add them.
inline constexpr int kMaxHighlightRules = 200;

// What a file without the section gives: the user's own login, on, no sound.
THighlightRules DefaultHighlightRules();

// Count=N, then for each rule n from 1: Text<n>, Login<n>, Regex<n>, Case<n> (yes|no),
// Color<n> (hexadecimal, lowest byte red), Sound<n> (0|1|2), On<n> (yes|no). No section gives
// the defaults; a section with Count=0 gives no rule at all.
THighlightRules ReadHighlightRules(const TSettings& settings);
// Replaces the whole section.
void WriteHighlightRules(const TSettings& settings, const THighlightRules& rules);

} // namespace ivok
