#include "roster.h"

#include "matchers.h"

#include <algorithm>
#include <array>

namespace ivok {

namespace {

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

// The logins a line can name through patterns head + login + tail. Where the tail occurs
// fixes the login, so the roster walk only compares a few lengths and bytes per entry.
class TLoginPatterns {
public:
    explicit TLoginPatterns(std::string_view line) : Line(line) {}

    // `tag` tells the caller which pattern matched.
    void Add(std::string_view head, std::string_view tail, int tag) {
        Patterns.at(PatternCount++) = {head, tail, tag};
        if (!Line.starts_with(head)) {
            return;
        }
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
                if (Line.size() >= p.Head.size() + login.size() + p.Tail.size() &&
                    Line.starts_with(p.Head) &&
                    Line.compare(p.Head.size(), login.size(), login) == 0 &&
                    Line.compare(p.Head.size() + login.size(), p.Tail.size(), p.Tail) == 0) {
                    return p.Tag;
                }
            }
            return -1;
        }
        for (std::size_t i = 0; i < Count; ++i) {
            if (SameLogin(Items[i].Login, login)) {
                return Items[i].Tag;
            }
        }
        return -1;
    }

    bool Empty() const { return Count == 0 && !Overflow; }

    // The first entry that matches, with the tag of the pattern.
    std::pair<std::vector<_user>::iterator, int> First(std::vector<_user>& users) const {
        if (!Empty()) {
            for (auto it = users.begin(); it != users.end(); ++it) {
                if (const int tag = Match(it->login); tag >= 0) {
                    return {it, tag};
                }
            }
        }
        return {users.end(), -1};
    }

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
    std::array<Candidate, 16> Items{};
    std::size_t Count = 0;
    std::array<Pattern, 8> Patterns{};
    std::size_t PatternCount = 0;
    bool Overflow = false;
};

// The first entry matching "<Qel> " + login + tail.
std::vector<_user>::iterator FirstQel(std::vector<_user>& users, std::string_view line,
                                      std::string_view tail) {
    TLoginPatterns patterns(line);
    patterns.Add(kQel, tail, 0);
    return patterns.First(users).first;
}

// The ten characters that end just before the line's last character.
std::string_view Tail(std::string_view line) {
    if (line.empty()) {
        return {};
    }
    const std::size_t end = line.size() - 1;
    const std::size_t start = end > 10 ? end - 10 : 0;
    return line.substr(start, end - start);
}

// The text after the last blank, at most 8 characters, trimmed.
std::string LastWord(std::string_view line) {
    const std::size_t blank = line.rfind(' ');
    std::string_view word = blank == std::string_view::npos ? line : line.substr(blank + 1);
    return std::string(Trimmed(word.substr(0, 8)));
}

// Cuts a fixed column (0-based start, width); columns past the end give fewer characters.
std::string Column(std::string_view row, std::size_t start, std::size_t width) {
    if (start >= row.size()) {
        return {};
    }
    return std::string(Trimmed(row.substr(start, width)));
}

} // namespace

const _user* TRoster::Find(std::string_view login) const {
    for (const _user& user : Users) {
        if (user.login == login) {
            return &user;
        }
    }
    return nullptr;
}

void TRoster::LoginMakeList(std::string_view block, bool away) {
    Users.clear();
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
        if (lineIndex++ < 2) {
            continue;
        }
        if (away) {
            row.remove_prefix(std::min(row.size(), kTimeStampLength));
        }
        if (row.starts_with('<') || row.starts_with("--------")) {
            continue;
        }
        Users.push_back({Column(row, 0, 8), Column(row, 18, 8), Column(row, 27, 6)});
    }
    WhoTableRead = true;
}

void TRoster::LoginUpdateList(std::string_view line) {
    std::string shadowArrival;
    if (Contains(line, " appears from the shadows")) {
        const bool known = FirstQel(Users, line, " appears from the shadows") != Users.end();
        if (!known) {
            // Someone we never saw: taken as an arrival.
            const std::string_view tail = Tail(line);
            const std::size_t tailStart = line.size() - 1 - tail.size();
            shadowArrival.assign(line.substr(0, tailStart));
            shadowArrival.append("comes in !");
            shadowArrival.push_back(line.back());
            line = shadowArrival;
        }
    }

    if (Tail(line) == "comes in !") {
        const std::string_view name = line.substr(std::min(line.size(), kQel.size()), 9);
        const std::size_t blank = name.find(' ');
        Users.push_back({std::string(blank == std::string_view::npos ? std::string_view{}
                                                                     : name.substr(0, blank)),
                         std::string(kHall), "0s"});
        Changed = true;
    } else if (Contains(line, "leaves ") || Contains(line, "disconnects") ||
               Contains(line, "kick")) {
        TLoginPatterns patterns(line);
        patterns.Add(kQel, " leaves ", 0);
        patterns.Add(kQel, " disconnects", 0);
        patterns.Add("<Qel> You kick ", " out", 0);
        patterns.Add(kQel, " is kicked out by ", 0);
        if (auto it = patterns.First(Users).first; it != Users.end()) {
            Users.erase(it);
            Changed = true;
        }
    } else if (Contains(line, "away") || Contains(line, "back")) {
        auto away = FirstQel(Users, line, " is away");
        if (away != Users.end()) {
            away->idle = kAwayIdle;
            Changed = true;
        }
        auto back = FirstQel(Users, line, " is back");
        if (back != Users.end()) {
            back->idle = "0s";
            Changed = true;
        }
    } else if (Contains(line, " tells you:") || Contains(line, " replies:")) {
        TLoginPatterns patterns(line);
        patterns.Add(kQel, " tells you:", 0);
        patterns.Add(kQel, " replies:", 0);
        if (auto it = patterns.First(Users).first; it != Users.end()) {
            LastTellPartner = it->login.substr(0, 9);
        }
    }
}

void TRoster::StateUpdateList(std::string_view line) {
    if (Contains(line, "joined channel ") || Contains(line, "comes in from channel ") ||
        Contains(line, "is bumped from channel ") || Contains(line, " left channel") ||
        Contains(line, "is bumped out by ")) {
        enum { ToCurrent, ToHall, ToLastWord };
        TLoginPatterns patterns(line);
        patterns.Add(kQel, " comes in from channel ", ToCurrent);
        patterns.Add(kQel, " is bumped from channel ", ToHall);
        patterns.Add(kQel, " is bumped out by ", ToHall);
        patterns.Add(kQel, " left channel ", ToHall);
        patterns.Add(kQel, " joined channel", ToLastWord);
        if (auto [it, tag] = patterns.First(Users); it != Users.end()) {
            it->channel = tag == ToCurrent ? CurrentChannel
                                           : (tag == ToHall ? std::string(kHall) : LastWord(line));
            Changed = true;
        }
    } else if (Contains(line, " You join channel ") || Contains(line, " You leave channel ") ||
               Contains(line, " You are bumped out by ")) {
        Topic.clear();
        if (Contains(line, " You join channel ")) {
            CurrentChannel = LastWord(line);
        } else {
            CurrentChannel = kHall;
        }
        Changed = true;
    } else if (Contains(line, " topic : ")) {
        Topic = Trimmed(line.substr(line.find(':') + 1));
        Changed = true;
    } else if (Contains(line, " topic to ") && Contains(line, " set channel ")) {
        // "<Qel> " + login + " set channel " + channel + " topic to " + topic
        std::string tail = " set channel ";
        tail += CurrentChannel;
        tail += " topic to ";
        auto takeTopic = [&](std::size_t prefixLength) {
            std::string_view rest = line.substr(prefixLength);
            if (!rest.empty()) {
                rest.remove_suffix(1);
            }
            Topic = rest;
            Changed = true;
        };
        if (auto it = FirstQel(Users, line, tail); it != Users.end()) {
            takeTopic(kQel.size() + it->login.size() + tail.size());
        }
        const std::string mine = "<Qel> You" + tail;
        if (line.starts_with(mine)) {
            takeTopic(mine.size());
        }
    } else if (Contains(line, " appears from the shadows") ||
               Contains(line, " fades into the shadows")) {
        auto appears = FirstQel(Users, line, " appears from the shadows");
        if (appears != Users.end()) {
            appears->channel = CurrentChannel;
            Changed = true;
        }
        auto fades = FirstQel(Users, line, " fades into the shadows");
        if (fades != Users.end()) {
            fades->channel = kHiddenChannel;
            Changed = true;
        }
    }
}

std::string CaptionText(std::string_view title, std::string_view channel, std::string_view topic) {
    if (!title.empty()) {
        return std::string(title);
    }
    std::string caption = " IVOK 0.3.10 - Channel : ";
    caption.append(channel);
    if (!topic.empty()) {
        caption.append(" - Topic : ");
        caption.append(topic);
    }
    return caption;
}

} // namespace ivok
