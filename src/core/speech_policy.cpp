// SPDX-License-Identifier: GPL-2.0-or-later
#include "speech_policy.h"

#include <utility>

namespace ivok {
namespace {

bool Wanted(TSpeakLines lines, TextCategory category) {
    switch (lines) {
    case TSpeakLines::Never:
        return false;
    case TSpeakLines::TellsAndMentions:
        return category == tcMe || category == tcAboutMe;
    case TSpeakLines::All:
        // The user's own words, as the server repeats them, are never read back.
        return category != tcMyTalk && category != tcEcho;
    }
    return false;
}

} // namespace

TSpeechAction ChooseSpeech(const TSpeechParam& prefs, const TSpeechMoment& moment) {
    if (!moment.Shown || !Wanted(prefs.Lines, moment.Category)) {
        return TSpeechAction::Silent;
    }
    if (moment.WindowActive && !prefs.Always) {
        return TSpeechAction::Silent;
    }
    // Once lines are being merged they stay merged until the count is said, so that nothing
    // is spoken out of order.
    if (moment.Merged > 0 || moment.Waiting >= kSpeechQueueRoom) {
        return TSpeechAction::Merge;
    }
    return TSpeechAction::Say;
}

std::string MergedLinesText(int count) {
    return std::to_string(count) + (count == 1 ? " new line" : " new lines");
}

void TRecentTells::Add(std::string line) {
    Ring[Next] = std::move(line);
    Next = (Next + 1) % kKept;
    if (Size < kKept) {
        ++Size;
    }
}

const std::string& TRecentTells::Newest(std::size_t n) const {
    static const std::string none;
    if (n == 0 || n > Size) {
        return none;
    }
    return Ring[(Next + kKept - n) % kKept];
}

} // namespace ivok
