// SPDX-License-Identifier: GPL-2.0-or-later
#include "roster.h"

#include "matchers.h"
#include "version.h"

#include <algorithm>
#include <array>

namespace ivok {

namespace {

// Keeps the roster in step with the server's text: who-table rows fill it, and announcement lines
// add, remove or change single entries. The two line handlers pick a branch by loose words in the
// line, then gather in TLoginPatterns the logins it could name, and First picks the earliest entry
// among them. Entries and Numbers run in parallel while ByLogin maps a login to its numbers, so
// Append, EraseAt and Clear change all three together.
constexpr std::string_view kQel = "<Qel> ";

// Logins of a roster tend to share their first characters: compare from the end.
bool SameLogin(std::string_view a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = a.size(); i > 0; --i) {
        if (a[i - 1] != b[i - 1]) {
            return false;
        }
    }
    return true;
}

// The ten characters that end just before the line's last character.
std::string_view Tail(std::string_view line) {
    // Without this, size() - 1 would wrap around on an empty line.
    if (line.empty()) {
        return {};
    }
    const std::size_t end = line.size() - 1;
    // For "<Qel> bob comes in !" plus one closing character the size is 21, so end is 20, start is
    // 10 and the result is "comes in !".
    const std::size_t start = end > 10 ? end - 10 : 0;
    return line.substr(start, end - start);
}

// The text after the last blank, at most 8 characters, trimmed.
std::string LastWord(std::string_view line) {
    const std::size_t blank = line.rfind(' ');
    // A blank at the very end gives an empty word, since substr accepts an offset equal to the
    // size.
    std::string_view word = blank == std::string_view::npos ? line : line.substr(blank + 1);
    return std::string(Trimmed(word.substr(0, 8)));
}

// Cuts a fixed column (0-based start, width); columns past the end give fewer characters.
std::string Column(std::string_view row, std::size_t start, std::size_t width) {
    // substr throws when the start lies past the end, so a short row must be caught here.
    if (start >= row.size()) {
        return {};
    }
    return std::string(Trimmed(row.substr(start, width)));
}

} // namespace

// The logins a line can name through patterns head + login + tail. Where the tail occurs
// fixes the login, so the roster walk only compares a few lengths and bytes per entry.
class TLoginPatterns {
public:
    // Only views are kept: the line, and the heads and tails given to Add, must outlive this
    // object.
    explicit TLoginPatterns(std::string_view line) : Line(line) {}

    // `tag` tells the caller which pattern matched.
    void Add(std::string_view head, std::string_view tail, int tag) {
        // Stored even when the head does not fit or the candidates are full, because Match needs
        // every pattern after an overflow. A ninth pattern makes at() throw.
        Patterns.at(PatternCount++) = {head, tail, tag};
        if (!Line.starts_with(head)) {
            return;
        }
        // Each place the tail occurs gives one candidate, as a login may itself contain the tail's
        // text. "<Qel> a is away is away" with the tail " is away" yields "a" and "a is away"; the
        // roster decides which one exists.
        for (std::size_t at = Line.find(tail, head.size()); at != std::string_view::npos;
             at = Line.find(tail, at + 1)) {
            if (Count == Items.size()) {
                Overflow = true; // an absurd line: compare every pattern in full instead
                return;
            }
            Items[Count++] = {Line.substr(head.size(), at - head.size()), tag};
        }
    }

    // The tag of the first pattern this login matches, or -1.
    int Match(const std::string& login) const {
        if (Overflow) {
            for (std::size_t i = 0; i < PatternCount; ++i) {
                const Pattern& p = Patterns[i];
                // The length test comes first because compare throws when its offset lies past the
                // end of the line.
                if (Line.size() >= p.Head.size() + login.size() + p.Tail.size() &&
                    Line.starts_with(p.Head) &&
                    Line.compare(p.Head.size(), login.size(), login) == 0 &&
                    Line.compare(p.Head.size() + login.size(), p.Tail.size(), p.Tail) == 0) {
                    return p.Tag;
                }
            }
            return -1;
        }
        // Candidates stand in the order their patterns were added, so the earlier pattern wins.
        for (std::size_t i = 0; i < Count; ++i) {
            if (SameLogin(Items[i].Login, login)) {
                return Items[i].Tag;
            }
        }
        return -1;
    }

    bool Empty() const { return Count == 0 && !Overflow; }
    bool Overflowed() const { return Overflow; }
    std::size_t Size() const { return Count; }
    std::string_view LoginAt(std::size_t i) const { return Items[i].Login; }
    int TagAt(std::size_t i) const { return Items[i].Tag; }

private:
    struct Candidate {
        std::string_view Login;
        int Tag = 0;
    };
    struct Pattern {
        std::string_view Head;
        std::string_view Tail;
        int Tag = 0;
    };
    std::string_view Line;
    // Fixed arrays, so gathering candidates allocates nothing. A seventeenth candidate sets
    // Overflow.
    std::array<Candidate, 16> Items{};
    std::size_t Count = 0;
    std::array<Pattern, 8> Patterns{};
    std::size_t PatternCount = 0;
    bool Overflow = false;
};

// Goes through Append so that the numbers and the login index are built along with the entries.
void TRoster::Assign(std::vector<_user> users) {
    Clear();
    for (_user& user : users) {
        Append(std::move(user));
    }
}

// NextNumber runs on, as only the order of the numbers matters. The channel, topic, tell partner
// and both marks also stay as they are.
void TRoster::Clear() {
    Entries.clear();
    Numbers.clear();
    ByLogin.clear();
}

void TRoster::Append(_user user) {
    // Numbers only grow and entries join at the end, so Numbers and each login's own list stay
    // sorted. First relies on both.
    const std::uint64_t number = NextNumber++;
    auto it = ByLogin.find(std::string_view(user.login));
    if (it == ByLogin.end()) {
        it = ByLogin.emplace(user.login, std::vector<std::uint64_t>{}).first;
    }
    it->second.push_back(number);
    // Moved only now, because the index above still needed the login.
    Entries.push_back(std::move(user));
    Numbers.push_back(number);
}

void TRoster::EraseAt(std::size_t index) {
    // The index is updated first: it needs the login and number that the last two statements
    // remove. `index` must be a valid position.
    auto it = ByLogin.find(std::string_view(Entries[index].login));
    auto& numbers = it->second;
    numbers.erase(std::find(numbers.begin(), numbers.end(), Numbers[index]));
    // An empty list must not stay behind, since First calls front() on whatever list it finds.
    if (numbers.empty()) {
        ByLogin.erase(it);
    }
    Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(index));
    Numbers.erase(Numbers.begin() + static_cast<std::ptrdiff_t>(index));
}

std::pair<std::size_t, int> TRoster::First(const TLoginPatterns& patterns) const {
    // The candidate list is incomplete here, so the roster is walked in order and each login is
    // compared with the patterns in full.
    if (patterns.Overflowed()) {
        for (std::size_t i = 0; i < Entries.size(); ++i) {
            if (const int tag = patterns.Match(Entries[i].login); tag >= 0) {
                return {i, tag};
            }
        }
        return {Entries.size(), -1};
    }
    bool found = false;
    std::uint64_t best = 0;
    int bestTag = -1;
    for (std::size_t i = 0; i < patterns.Size(); ++i) {
        const auto it = ByLogin.find(patterns.LoginAt(i));
        if (it == ByLogin.end()) {
            continue;
        }
        // The front is the oldest entry with this login, which is the first one in roster order.
        const std::uint64_t number = it->second.front();
        // Strictly smaller, so when two candidates lead to the same entry the tag of the earlier
        // pattern stays.
        if (!found || number < best) {
            found = true;
            best = number;
            bestTag = patterns.TagAt(i);
        }
    }
    if (!found) {
        return {Entries.size(), -1};
    }
    // Turns the number back into a position: with Numbers 0, 2, 5 and best 5, the index is 2.
    const auto at = std::lower_bound(Numbers.begin(), Numbers.end(), best);
    return {static_cast<std::size_t>(at - Numbers.begin()), bestTag};
}

std::size_t TRoster::FirstQel(std::string_view line, std::string_view tail) const {
    TLoginPatterns patterns(line);
    patterns.Add(kQel, tail, 0);
    return First(patterns).first;
}

std::pair<std::size_t, int> TRoster::FirstNamed(std::string_view line,
                                                std::span<const TNamePattern> patterns) const {
    TLoginPatterns named(line);
    int tag = 0;
    for (const TNamePattern& pattern : patterns) {
        // Tags count from 0, so the tag returned is the pattern's position in the span.
        named.Add(pattern.Head, pattern.Tail, tag++);
    }
    return First(named);
}

// The pointer goes into Entries, so do not keep it across a change to the roster.
const _user* TRoster::Find(std::string_view login) const {
    for (const _user& user : Entries) {
        if (user.login == login) {
            return &user;
        }
    }
    return nullptr;
}

void TRoster::LoginMakeList(std::string_view block, bool away, std::size_t headLines) {
    Clear();
    std::size_t lineIndex = 0;
    std::size_t pos = 0;
    while (pos < block.size()) {
        std::size_t end = block.find('\n', pos);
        if (end == std::string_view::npos) {
            end = block.size();
        }
        std::string_view row = block.substr(pos, end - pos);
        pos = end + 1;
        if (row.empty()) {
            continue;
        }
        // Empty lines were passed over above and do not count towards headLines.
        if (lineIndex++ < headLines) {
            continue;
        }
        if (away) {
            // Capped at the row's size, because removing more than a view holds is undefined.
            row.remove_prefix(std::min(row.size(), kTimeStampLength));
        }
        // Sentences and rules are passed over and reading goes on, whereas AddWhoRows ends the
        // table at a "<".
        if (row.starts_with('<') || row.starts_with("--------")) {
            continue;
        }
        AppendWhoRow(row);
    }
    // Raised even when the block held no rows.
    WhoTableReadMark = true;
}

void TRoster::AppendWhoRow(std::string_view row) {
    // The offsets follow kWhoTableHeader, where "Channel" starts at 18 and "Idle" at 28, inside
    // the last cut. The group column between login and channel is not kept.
    Append({Column(row, 0, 8), Column(row, 18, 8), Column(row, 27, 6)});
}

// Adds to what is there: it neither clears the roster nor raises the table-read mark. Pieces must
// break at line ends, because text without a final newline is taken as a whole row.
std::size_t TRoster::AddWhoRows(std::string_view text, bool away, std::size_t& skip) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view row = text.substr(pos, end - pos);
        // Capped so that the offset returned stays within `text` when the closing sentence has no
        // newline.
        pos = std::min(end + 1, text.size());
        if (row.empty()) {
            continue;
        }
        if (away) {
            row.remove_prefix(std::min(row.size(), kTimeStampLength));
        }
        // Tested before `skip`, so the closing sentence ends the table even while lines are still
        // to be passed over.
        if (row.starts_with('<')) {
            return pos;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        if (!row.starts_with("--------")) {
            AppendWhoRow(row);
        }
    }
    return std::string_view::npos;
}

void TRoster::LoginUpdateList(std::string_view line) {
    // Declared out here because `line` may become a view of it and is read until the method ends.
    std::string shadowArrival;
    if (Contains(line, " appears from the shadows")) {
        const bool known = FirstQel(line, " appears from the shadows") != Entries.size();
        if (!known) {
            // Someone we never saw: taken as an arrival.
            const std::string_view tail = Tail(line);
            // Replaces the ten characters before the last one with "comes in !", so the arrival
            // branch below takes the line. The words left in between do not matter, as the name is
            // cut at its first blank.
            const std::size_t tailStart = line.size() - 1 - tail.size();
            shadowArrival.assign(line.substr(0, tailStart));
            shadowArrival.append("comes in !");
            shadowArrival.push_back(line.back());
            line = shadowArrival;
        }
    }

    if (Tail(line) == "comes in !") {
        // Nine characters hold a login of eight and the blank after it: "bob comes" gives "bob".
        const std::string_view name = line.substr(std::min(line.size(), kQel.size()), 9);
        const std::size_t blank = name.find(' ');
        Append({std::string(blank == std::string_view::npos ? std::string_view{}
                                                            : name.substr(0, blank)),
                std::string(kHall), "0s"});
        ChangedMark = true;
    } else if (Contains(line, "leaves ") || Contains(line, "disconnects") ||
               Contains(line, "kick")) {
        TLoginPatterns patterns(line);
        patterns.Add(kQel, " leaves ", 0);
        patterns.Add(kQel, " disconnects", 0);
        // The login stands after the verb here, so this pattern has a longer head: "<Qel> You kick
        // bob out" names "bob".
        patterns.Add("<Qel> You kick ", " out", 0);
        patterns.Add(kQel, " is kicked out by ", 0);
        if (const std::size_t at = First(patterns).first; at != Entries.size()) {
            EraseAt(at);
            ChangedMark = true;
        }
    } else if (Contains(line, "away") || Contains(line, "back")) {
        if (const std::size_t away = FirstQel(line, " is away"); away != Entries.size()) {
            // UserRowText compares with this exact text to set the away digit.
            Entries[away].idle = kAwayIdle;
            ChangedMark = true;
        }
        if (const std::size_t back = FirstQel(line, " is back"); back != Entries.size()) {
            Entries[back].idle = "0s";
            ChangedMark = true;
        }
    } else if (Contains(line, " tells you:") || Contains(line, " replies:")) {
        TLoginPatterns patterns(line);
        patterns.Add(kQel, " tells you:", 0);
        patterns.Add(kQel, " replies:", 0);
        if (const std::size_t at = First(patterns).first; at != Entries.size()) {
            // Not a change to the roster, so ChangedMark stays as it was.
            TellPartner = Entries[at].login.substr(0, 9);
        }
    }
}

void TRoster::StateUpdateList(std::string_view line) {
    if (Contains(line, "joined channel ") || Contains(line, "comes in from channel ") ||
        Contains(line, "is bumped from channel ") || Contains(line, " left channel") ||
        Contains(line, "is bumped out by ")) {
        // Where the named user ends up: our own channel, the Hall, or the channel named at the end
        // of the line.
        enum { ToCurrent, ToHall, ToLastWord };
        TLoginPatterns patterns(line);
        patterns.Add(kQel, " comes in from channel ", ToCurrent);
        patterns.Add(kQel, " is bumped from channel ", ToHall);
        patterns.Add(kQel, " is bumped out by ", ToHall);
        patterns.Add(kQel, " left channel ", ToHall);
        patterns.Add(kQel, " joined channel", ToLastWord);
        if (auto [at, tag] = First(patterns); at != Entries.size()) {
            Entries[at].channel =
                tag == ToCurrent ? Channel : (tag == ToHall ? std::string(kHall) : LastWord(line));
            ChangedMark = true;
        }
    } else if (Contains(line, " You join channel ") || Contains(line, " You leave channel ") ||
               Contains(line, " You are bumped out by ")) {
        // The topic belonged to the channel we were in, so each move of our own drops it.
        ChannelTopic.clear();
        if (Contains(line, " You join channel ")) {
            Channel = LastWord(line);
        } else {
            Channel = kHall;
        }
        ChangedMark = true;
    } else if (Contains(line, " topic : ")) {
        // Cut at the first colon, so a topic with colons of its own stays whole.
        ChannelTopic = Trimmed(line.substr(line.find(':') + 1));
        ChangedMark = true;
    } else if (Contains(line, " topic to ") && Contains(line, " set channel ")) {
        // "<Qel> " + login + " set channel " + channel + " topic to " + topic
        std::string tail = " set channel ";
        // With our channel in the tail, a topic set for another channel does not match.
        tail += Channel;
        tail += " topic to ";
        auto takeTopic = [&](std::size_t prefixLength) {
            std::string_view rest = line.substr(prefixLength);
            if (!rest.empty()) {
                // Drops the line's closing character. The test above matters because remove_suffix
                // on an empty view is undefined.
                rest.remove_suffix(1);
            }
            ChannelTopic = rest;
            ChangedMark = true;
        };
        if (const std::size_t at = FirstQel(line, tail); at != Entries.size()) {
            // The match was exact, so the three lengths add up to where the topic starts: for
            // "bob" in channel "tea" that is 6 + 3 + 26 = 35.
            takeTopic(kQel.size() + Entries[at].login.size() + tail.size());
        }
        // Our own change says "You" in place of a login, so no roster lookup can find it.
        const std::string mine = "<Qel> You" + tail;
        if (line.starts_with(mine)) {
            takeTopic(mine.size());
        }
    } else if (Contains(line, " appears from the shadows") ||
               Contains(line, " fades into the shadows")) {
        const std::size_t appears = FirstQel(line, " appears from the shadows");
        if (appears != Entries.size()) {
            // A newcomer added by LoginUpdateList starts in the Hall; this moves them to our
            // channel, provided that method saw the line first.
            Entries[appears].channel = Channel;
            ChangedMark = true;
        }
        const std::size_t fades = FirstQel(line, " fades into the shadows");
        if (fades != Entries.size()) {
            Entries[fades].channel = kHiddenChannel;
            ChangedMark = true;
        }
    }
}

std::string CaptionText(std::string_view title, std::string_view channel, std::string_view topic) {
    // A given title replaces the whole caption, channel and topic included.
    if (!title.empty()) {
        return std::string(title);
    }
    std::string caption = " " IVOK_TITLE " - Channel : ";
    caption.append(channel);
    if (!topic.empty()) {
        caption.append(" - Topic : ");
        caption.append(topic);
    }
    return caption;
}

std::string UserRowText(const _user& user, const std::string& ownLogin, bool awayMark,
                        const std::string& currentChannel) {
    std::string row = user.login;
    // Our own row takes the away digit from `awayMark`, not from the entry's idle text, and always
    // counts as here.
    if (user.login == ownLogin) {
        row += awayMark ? "11" : "01";
        return row;
    }
    row += user.idle == kAwayIdle ? '1' : '0';
    // A hidden user never counts as here. Someone away in another channel gives "bob10"; the login
    // is not padded, so the digits are found from the end.
    const bool here = user.channel != kHiddenChannel && user.channel == currentChannel;
    row += here ? '1' : '0';
    return row;
}

} // namespace ivok
