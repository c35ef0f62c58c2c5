// SPDX-License-Identifier: GPL-2.0-or-later
// The speech preferences: which incoming lines the program speaks for itself, and when. They
// live in a [Speech] section of the settings file of their own, which older copies of the
// program never read, so their files stay as they were.
#pragma once

#include "settings.h"

namespace ivok {

enum class TSpeakLines : int {
    Never = 0,
    TellsAndMentions = 1, // lines meant for the user and talk that names the user
    All = 2,
};

struct TSpeechParam {
    TSpeakLines Lines = TSpeakLines::Never;
    // Speak while the main window is active too (by default only while it is not).
    bool Always = false;
    bool operator==(const TSpeechParam&) const = default;
};

inline constexpr const char* kSpeechSection = "Speech";

// Lines=0|1|2 (anything else: never), Always=yes|no.
void ReadSpeechParam(const TSettings& settings, TSpeechParam& param);
void WriteSpeechParam(const TSettings& settings, const TSpeechParam& param);

} // namespace ivok
