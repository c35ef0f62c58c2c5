// Who is logged in and where, kept from the server's who table and announcements. Lookups
// walk the entries from the front and take the first match; patterns are compared in place.
#pragma once

#include <string>
#include <string_view>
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

class TRoster {
public:
    std::vector<_user> Users;
    std::string CurrentChannel;
    std::string Topic;
    std::string LastTellPartner;
    bool Changed = false;      // the roster-changed mark
    bool WhoTableRead = false; // the who-table-read mark

    void Clear() { Users.clear(); }

    // Rebuilds the entries from a whole block holding a who table. `away`: rows carry the
    // 9-character time stamp.
    void LoginMakeList(std::string_view block, bool away);
    // Arrivals, departures, away and back, incoming tells. `line` begins with "<Qel> ".
    void LoginUpdateList(std::string_view line);
    // Channel moves, the own channel, the topic and shadows.
    void StateUpdateList(std::string_view line);

    // First entry with exactly this login, or null.
    const _user* Find(std::string_view login) const;
};

// The main window caption for these values.
std::string CaptionText(std::string_view title, std::string_view channel, std::string_view topic);

} // namespace ivok
