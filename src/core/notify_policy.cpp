// SPDX-License-Identifier: GPL-2.0-or-later
#include "notify_policy.h"

#include "who_spoke.h"

namespace ivok {

// Picks the lines worth a notification and keeps one bubble's state per sender. ChooseNotify
// filters a line; Add counts it and either returns a call or, while one is out, marks the bubble
// as unsent. Each call returned must be followed by Answered, which frees the sender for the next
// one.
TNotifyLine ChooseNotify(const TNotifyParam& prefs, std::string_view line, TextCategory category,
                         bool attending) {
    if (attending || (!prefs.Tells && !prefs.Mentions)) {
        return {};
    }
    const TSpokenLine spoken = ReadSpokenLine(line, category);
    if (prefs.Tells && spoken.Kind == TSpokenKind::Tell) {
        return {TNotifyKind::Tell, std::string(spoken.Sender), std::string(spoken.Text)};
    }
    if (prefs.Mentions && spoken.Kind == TSpokenKind::Talk && category == tcAboutMe) {
        return {TNotifyKind::Mention, std::string(spoken.Sender), std::string(spoken.Text)};
    }
    return {};
}

std::string BubbleSummary(std::string_view sender, int count) {
    std::string summary(sender);
    if (count > 1) {
        summary += " (" + std::to_string(count) + ")";
    }
    return summary;
}

TBubbleCall TNotifyBubbles::CallFor(const std::string& sender, TBubble& bubble) const {
    // Both flags change together with the making of the call, which already carries the newest
    // count and text.
    bubble.InFlight = true;
    bubble.Unsent = false;
    return {sender, bubble.Id, BubbleSummary(sender, bubble.Count), bubble.LastText};
}

std::optional<TBubbleCall> TNotifyBubbles::Add(const std::string& sender, const std::string& text) {
    TBubble& bubble = Bubbles[sender];
    ++bubble.Count;
    bubble.LastText = text;
    // With three quick lines, the first goes out alone and the others only set Unsent; the answer
    // then brings one update, "Bruno (3)".
    if (bubble.InFlight) {
        bubble.Unsent = true;
        return std::nullopt;
    }
    return CallFor(sender, bubble);
}

std::optional<TBubbleCall> TNotifyBubbles::Answered(const std::string& sender, std::uint32_t id) {
    const auto found = Bubbles.find(sender);
    if (found == Bubbles.end()) {
        return std::nullopt;
    }
    TBubble& bubble = found->second;
    bubble.InFlight = false;
    // A failed call leaves the earlier id in place for the next one to replace.
    if (id != 0) {
        bubble.Id = id;
    }
    if (!bubble.Unsent) {
        return std::nullopt;
    }
    return CallFor(sender, bubble);
}

std::string TNotifyBubbles::SenderOf(std::uint32_t id) const {
    // Bubbles without an id yet hold 0, so a search for 0 could name the wrong sender.
    if (id == 0) {
        return {};
    }
    for (const auto& [sender, bubble] : Bubbles) {
        if (bubble.Id == id) {
            return sender;
        }
    }
    return {};
}

void TNotifyBubbles::Reset() {
    // InFlight stays, as an answer may still be due; with Unsent cleared, that answer triggers no
    // update for lines already seen.
    for (auto& [sender, bubble] : Bubbles) {
        bubble.Count = 0;
        bubble.Unsent = false;
    }
}

} // namespace ivok
