// SPDX-License-Identifier: GPL-2.0-or-later
// Who said a line, and when each user last said something. The users pane shows how long
// each user has been silent from the talk, tells and emotes the client already receives;
// nothing is asked of the server. Times are seconds on a clock the caller gives, so the rules
// are tested without waiting.
#pragma once

#include "settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ivok {

enum class TSpokenKind {
    None,  // no user said this line
    Talk,  // "<Bruno> text"
    Tell,  // "<Qel> Bruno tells you: text" (asks you, replies, sends a message to you)
    Emote, // "<Qel> * Bruno text"
};

struct TSpokenLine {
    TSpokenKind Kind = TSpokenKind::None;
    std::string_view Sender; // a run of letters and digits
    std::string_view Text;   // what was said, without the line end
    bool operator==(const TSpokenLine&) const = default;
};

// Reads a received line (as classified, a time stamp in front allowed) for its speaker. The
// views point into `line`.
TSpokenLine ReadSpokenLine(std::string_view line, TextCategory category);

// Users silent for longer than this are drawn faded.
inline constexpr std::int64_t kFadeAfterSeconds = 10 * 60;

// How long ago, as the users pane says it: "0 min" .. "59 min", then "1 h", "1 h 20".
std::string SilenceText(std::int64_t seconds);

class TLastSpoken {
public:
    // More logins than a room ever holds; past it the longest silent is forgotten, so a flood
    // of invented names cannot grow memory without end.
    static constexpr std::size_t kKept = 4096;

    // A line received at `now` (seconds): its speaker, if any, spoke then.
    void Heard(std::string_view line, TextCategory category, std::int64_t now);
    // `sender` (a line already read for its speaker) spoke at `now`.
    void Spoke(std::string_view sender, std::int64_t now);
    // When `login` last spoke (exact login), or nothing when not since the start.
    std::optional<std::int64_t> LastSpoke(std::string_view login) const;
    std::size_t Size() const { return Times.size(); }
    void Clear() { Times.clear(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, std::int64_t, Hash, std::equal_to<>> Times;
};

} // namespace ivok
