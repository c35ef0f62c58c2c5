// SPDX-License-Identifier: GPL-2.0-or-later
// Which received lines become desktop notifications, and what each bubble says. One bubble per
// sender, replaced as that sender's lines arrive ("Bruno (3)" over the last line), never one per
// line: a sender's next call waits until the notification service has answered the last one
// with the bubble's id, and then carries every line that came meanwhile in one update. So a
// burst of any length costs at most one call in flight per sender.
#pragma once

#include "notify_settings.h"
#include "settings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ivok {

enum class TNotifyKind {
    None,
    Tell,    // a private line to the user
    Mention, // another user's talk that names the user
};

struct TNotifyLine {
    TNotifyKind Kind = TNotifyKind::None;
    std::string Sender;
    std::string Text;
    bool operator==(const TNotifyLine&) const = default;
};

// The line as a notification would carry it, when the preferences want one now. `attending`:
// the main window is the active window, shown and not minimised; the user sees the line there.
TNotifyLine ChooseNotify(const TNotifyParam& prefs, std::string_view line, TextCategory category,
                         bool attending);

// One call to the notification service.
struct TBubbleCall {
    std::string Sender;
    std::uint32_t ReplacesId = 0; // 0: a new bubble
    std::string Summary;          // "Bruno", "Bruno (3)"
    std::string Body;             // the last line's text
    bool operator==(const TBubbleCall&) const = default;
};

class TNotifyBubbles {
public:
    // A line of `sender`: the call to make now, or nothing while one for that sender waits for
    // its answer (the line is counted and carried by the update that follows the answer).
    std::optional<TBubbleCall> Add(const std::string& sender, const std::string& text);
    // The service answered the call for `sender` with the bubble's `id` (0: it failed). The
    // update to make now when more lines came while the call was out.
    std::optional<TBubbleCall> Answered(const std::string& sender, std::uint32_t id);
    // The sender of the bubble with this id (a click on it), or empty.
    std::string SenderOf(std::uint32_t id) const;
    // The user is back at the window: the counts start again. A sender's bubble keeps its id,
    // so the next line still replaces it rather than adding another.
    void Reset();
    std::size_t Senders() const { return Bubbles.size(); }

private:
    struct TBubble {
        std::uint32_t Id = 0;
        int Count = 0;
        std::string LastText;
        bool InFlight = false;
        bool Unsent = false; // lines came after the call that is out
    };
    TBubbleCall CallFor(const std::string& sender, TBubble& bubble) const;
    std::map<std::string, TBubble, std::less<>> Bubbles;
};

// "Bruno" for one line, "Bruno (3)" for more.
std::string BubbleSummary(std::string_view sender, int count);

} // namespace ivok
