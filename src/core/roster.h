// SPDX-License-Identifier: GPL-2.0-or-later
// Who is logged in and where, kept from the server's who table and announcements. Lookups
// walk the entries from the front and take the first match; patterns are compared in place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ivok {

struct _user {
    std::string login;   // at most 8 characters, no blanks at either end
    std::string channel; // a channel, "Hall" or "-HIDDENCHANNEL-"
    std::string idle;    // the who table's idle text, "0s", or "*Away*"
    bool operator==(const _user&) const = default;
};

inline constexpr std::string_view kHall = "Hall";
inline constexpr std::string_view kHiddenChannel = "-HIDDENCHANNEL-";
inline constexpr std::string_view kAwayIdle = "*Away*";
inline constexpr std::string_view kWhoTableHeader =
    " Login    Group   Channel   Idle  On For C              From host";

class TLoginPatterns;

// A line names a login through a pattern when it begins with Head + login + Tail.
struct TNamePattern {
    std::string_view Head;
    std::string_view Tail;
};

class TRoster {
public:
    const std::string& CurrentChannel() const { return Channel; }
    const std::string& Topic() const { return ChannelTopic; }
    // Who sent the last tell.
    const std::string& LastTellPartner() const { return TellPartner; }
    // The roster-changed mark: something the users window shows changed since WatchChanges.
    bool Changed() const { return ChangedMark; }
    void WatchChanges() { ChangedMark = false; }
    // The who-table-read mark: a who table was read and nobody has acted on it yet.
    bool WhoTableRead() const { return WhoTableReadMark; }
    void NoteWhoTableRead() { WhoTableReadMark = true; }
    // True once per table read: the mark is lowered.
    bool TakeWhoTableRead() { return std::exchange(WhoTableReadMark, false); }
    // The user is in this channel now, or tells what the channel's topic is.
    void MoveTo(std::string_view channel) { Channel = channel; }
    void SetTopic(std::string_view topic) { ChannelTopic = topic; }
    // The server confirmed a tell, an ask or a reply to this login.
    void TellPartnerIs(std::string login) { TellPartner = std::move(login); }

    // The entries in roster order.
    const std::vector<_user>& Users() const { return Entries; }
    void Assign(std::vector<_user> users);
    void Clear();

    // Rebuilds the entries from the rows of a who table. The first `headLines` lines of `block`
    // are not rows (a whole block: the line before the header and the header). `away`: rows
    // carry the 9-character time stamp.
    void LoginMakeList(std::string_view block, bool away, std::size_t headLines = 2);
    // Appends the rows of a who table that may come in several pieces. The table ends at its
    // closing sentence, the first line that begins with "<": returns the offset just after that
    // line, or npos when `text` ended inside the table. `skip`: other lines still to pass over
    // before the rows (the rule), counted down.
    std::size_t AddWhoRows(std::string_view text, bool away, std::size_t& skip);
    // Arrivals, departures, away and back, incoming tells. `line` begins with "<Qel> ".
    void LoginUpdateList(std::string_view line);
    // Channel moves, the own channel, the topic and shadows.
    void StateUpdateList(std::string_view line);

    // First entry with exactly this login, or null.
    const _user* Find(std::string_view login) const;
    // The first entry, in roster order, that the line names through one of the patterns (at
    // most 8), with the position of that pattern; {Users().size(), -1} when none. The sentence
    // handlers look logins up the same way.
    std::pair<std::size_t, int> FirstNamed(std::string_view line,
                                           std::span<const TNamePattern> patterns) const;

private:
    struct LoginHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    void Append(_user user);
    // One row of a who table, cut at the table's fixed columns.
    void AppendWhoRow(std::string_view row);
    void EraseAt(std::size_t index);
    // Index of the first entry that one of the patterns names (Entries.size() when none),
    // with the tag of that pattern.
    std::pair<std::size_t, int> First(const TLoginPatterns& patterns) const;
    std::size_t FirstQel(std::string_view line, std::string_view tail) const;

    std::string Channel;
    std::string ChannelTopic;
    std::string TellPartner;
    bool ChangedMark = false;
    bool WhoTableReadMark = false;
    std::vector<_user> Entries;
    // Entries keep their relative order, so numbering them at insertion lets the first match
    // among equal logins be found without walking the roster.
    std::vector<std::uint64_t> Numbers;
    std::unordered_map<std::string, std::vector<std::uint64_t>, LoginHash, std::equal_to<>> ByLogin;
    std::uint64_t NextNumber = 0;
};

// The users window's row of one roster entry: the login, then the away digit and the here digit.
std::string UserRowText(const _user& user, const std::string& ownLogin, bool awayMark,
                        const std::string& currentChannel);

// The main window caption for these values.
std::string CaptionText(std::string_view title, std::string_view channel, std::string_view topic);

} // namespace ivok
