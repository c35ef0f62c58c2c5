// SPDX-License-Identifier: GPL-2.0-or-later
// What the program says aloud of an incoming line, decided from the line's category and the
// speech preferences alone; the widgets only apply the answer. Speech must never queue
// minutes of talk behind a burst: once a few utterances wait, further lines are merged into
// one count ("12 new lines") said when the queue has room again.
#pragma once

#include "settings.h"
#include "speech_settings.h"

#include <array>
#include <cstddef>
#include <string>

namespace ivok {

enum class TSpeechAction {
    Silent, // not spoken at all
    Say,    // spoken as it is
    Merge,  // counted into the next "N new lines"
};

// The most utterances waiting or being spoken before lines are merged.
inline constexpr int kSpeechQueueRoom = 3;

struct TSpeechMoment {
    TextCategory Category = tcDefault;
    bool Shown = true;         // false for a line the window does not show
    bool WindowActive = false; // the main window has the keyboard
    int Waiting = 0;           // utterances queued or being spoken now
    int Merged = 0;            // lines merged and not yet said
};

TSpeechAction ChooseSpeech(const TSpeechParam& prefs, const TSpeechMoment& moment);

// What merged lines are said as: "1 new line", "12 new lines".
std::string MergedLinesText(int count);

// The last tells (lines meant for the user), newest first, for the keys that read them again.
class TRecentTells {
public:
    static constexpr std::size_t kKept = 9;

    void Add(std::string line);
    // The n-th newest (1 = the newest); empty when fewer were kept.
    const std::string& Newest(std::size_t n) const;
    std::size_t Count() const { return Size; }

private:
    std::array<std::string, kKept> Ring{};
    std::size_t Next = 0;
    std::size_t Size = 0;
};

} // namespace ivok
