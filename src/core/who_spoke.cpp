// SPDX-License-Identifier: GPL-2.0-or-later
#include "who_spoke.h"

#include "matchers.h"

#include <algorithm>
#include <array>

namespace ivok {
namespace {

// The server's sentences of a private line to the user, after "<Qel> " and the sender.
constexpr std::array<std::string_view, 4> kTellTails = {
    " tells you:",
    " asks you:",
    " replies:",
    " sends a message to you:",
};

// Takes off one blank at most, so further spaces remain part of what was said.
std::string_view AfterBlank(std::string_view text) {
    if (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    return text;
}

// Removes the whole run of CR and LF at the end, in whatever order they come.
std::string_view LineEndCut(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// The caller must have checked the "<Qel> " prefix. "<Qel> Bruno tells you: hi" gives the sender
// "Bruno", then the tail " tells you:" and the text "hi". Without a known tail the line has no
// speaker.
TSpokenLine ReadTell(std::string_view p) {
    const std::string_view rest = p.substr(6); // after "<Qel> "
    const std::string_view sender = WordAt(rest, 0);
    if (sender.empty()) {
        return {};
    }
    const std::string_view after = rest.substr(sender.size());
    for (std::string_view tail : kTellTails) {
        if (after.starts_with(tail)) {
            return {TSpokenKind::Tell, sender, AfterBlank(after.substr(tail.size()))};
        }
    }
    return {};
}

TSpokenLine ReadEmote(std::string_view p) {
    const std::string_view rest = p.substr(8); // after "<Qel> * "
    const std::string_view sender = WordAt(rest, 0);
    if (sender.empty()) {
        return {};
    }
    return {TSpokenKind::Emote, sender, AfterBlank(rest.substr(sender.size()))};
}

TSpokenLine ReadTalk(std::string_view p) {
    const std::string_view sender = WordAt(p, 1);
    // The closing ">" must follow the name directly. For a line cut off after the name the inner
    // substr is empty, so the comparison fails and the line is refused.
    if (sender.empty() || p.substr(1 + sender.size()).substr(0, 1) != ">") {
        return {};
    }
    return {TSpokenKind::Talk, sender, AfterBlank(p.substr(2 + sender.size()))};
}

} // namespace

TSpokenLine ReadSpokenLine(std::string_view line, TextCategory category) {
    std::string_view p = LineEndCut(line);
    // The stamp has to go first, because the prefix tests and fixed offsets below count from the
    // "<".
    if (IsTimeStamp(p)) {
        p.remove_prefix(kTimeStampLength);
    }
    if (!p.starts_with("<")) {
        return {};
    }
    // The category selects the one form that is tried; a line whose shape does not fit it has no
    // speaker.
    switch (category) {
    case tcMe:
        return p.starts_with("<Qel> ") ? ReadTell(p) : TSpokenLine{};
    case tcEmote:
        return p.starts_with("<Qel> * ") ? ReadEmote(p) : TSpokenLine{};
    case tcDefault:
    case tcAboutMe:
    case tcMyTalk:
        // Talk of the server itself is no one's.
        return WordIs(p.substr(1), "Qel") ? TSpokenLine{} : ReadTalk(p);
    default:
        return {};
    }
}

// Whole minutes, rounded down, with negative spans counted as 0: 59 s gives "0 min", 3900 s "1 h
// 05" and 7200 s "2 h".
std::string SilenceText(std::int64_t seconds) {
    const std::int64_t minutes = std::max<std::int64_t>(seconds, 0) / 60;
    if (minutes < 60) {
        return std::to_string(minutes) + " min";
    }
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = minutes % 60;
    std::string text = std::to_string(hours) + " h";
    if (rest != 0) {
        text += ' ';
        if (rest < 10) {
            text += '0';
        }
        text += std::to_string(rest);
    }
    return text;
}

void TLastSpoken::Heard(std::string_view line, TextCategory category, std::int64_t now) {
    const TSpokenLine spoken = ReadSpokenLine(line, category);
    if (spoken.Kind != TSpokenKind::None) {
        Spoke(spoken.Sender, now);
    }
}

// A known sender only gets a new time, so making room is considered for new names alone. The
// lookup takes the view as it is; a string is built only when a login is added.
void TLastSpoken::Spoke(std::string_view sender, std::int64_t now) {
    const auto found = Times.find(sender);
    if (found != Times.end()) {
        found->second = now;
        return;
    }
    // Erasing before adding keeps the table within kKept. Finding the oldest goes through the
    // whole table, but only when a new name meets a full one.
    if (Times.size() >= kKept) {
        const auto oldest =
            std::min_element(Times.begin(), Times.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        Times.erase(oldest);
    }
    Times.emplace(std::string(sender), now);
}

// Nothing is also the answer for a login that was forgotten to make room or removed by Clear.
std::optional<std::int64_t> TLastSpoken::LastSpoke(std::string_view login) const {
    const auto found = Times.find(login);
    if (found == Times.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace ivok
