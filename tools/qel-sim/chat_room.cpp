// SPDX-License-Identifier: GPL-2.0-or-later
#include "chat_room.h"

#include <algorithm>
#include <utility>

namespace qelsim {

namespace {

// Holds the members in order of arrival, turns their typed lines into talk or commands, and writes
// the results to their links. handleLine finds the speaker, cleans the line and picks a handler;
// the handler changes the member's state and reports through toOne, toOthers or toChannel. The
// observer hears of arrivals, departures and private messages after the room's own state has
// changed. Members are owned by members_ and destroyed in removeMember, so a Member reference or
// pointer must not be used after that member's removal.
const std::string kHall = "Hall";
constexpr std::size_t kClientNameBytes = 40;

// Folds ASCII letters only, whatever the locale. The result is the key for garbles, so writing and
// reading a setting must both go through here.
std::string upperName(std::string_view name) {
    std::string k(name);
    for (char& c : k) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return k;
}

std::string lowerWord(std::string_view word) {
    std::string k(word);
    for (char& c : k) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return k;
}

// The first blank-separated word and the rest after the blanks that follow it.
std::pair<std::string, std::string> splitWord(std::string_view text) {
    // "bob  hi there" gives "bob" and "hi there": only the blanks after the first word are
    // dropped. Text that starts with a blank gives an empty first word.
    const auto end = text.find(' ');
    if (end == std::string_view::npos) {
        return {std::string(text), {}};
    }
    const auto rest = text.find_first_not_of(' ', end);
    return {std::string(text.substr(0, end)),
            rest == std::string_view::npos ? std::string() : std::string(text.substr(rest))};
}

} // namespace

ChatRoom::ChatRoom(SimClock& clock, std::string hallTopic)
    : clock_(clock), hallTopic_(std::move(hallTopic)) {
    // Keys must be lower case, because handleLine lowers the typed word before looking it up; a
    // key with a capital would never match.
    handlers_ = {
        {"who", &ChatRoom::cmdWho},         {"tell", &ChatRoom::cmdTell},
        {"ask", &ChatRoom::cmdAsk},         {"reply", &ChatRoom::cmdReply},
        {"emote", &ChatRoom::cmdEmote},     {"beep", &ChatRoom::cmdBeep},
        {"finger", &ChatRoom::cmdFinger},   {"kick", &ChatRoom::cmdKick},
        {"chcrypt", &ChatRoom::cmdChcrypt}, {"set", &ChatRoom::cmdSet},
        {"join", &ChatRoom::cmdJoin},       {"leave", &ChatRoom::cmdLeave},
        {"topic", &ChatRoom::cmdTopic},     {"hide", &ChatRoom::cmdHide},
        {"show", &ChatRoom::cmdShow},       {"cls", &ChatRoom::cmdCls},
        {"quit", &ChatRoom::cmdQuit},       {"help", &ChatRoom::cmdHelp},
    };
}

// The pointer survives other members coming and going, since the vector holds unique_ptrs and only
// those move. It ends with the member's own removal.
ChatRoom::Member* ChatRoom::find(std::string_view login) const {
    for (const auto& m : members_) {
        if (sameName(m->login, login)) {
            return m.get();
        }
    }
    return nullptr;
}

bool ChatRoom::isPresent(std::string_view login) const {
    return find(login) != nullptr;
}

std::vector<std::string> ChatRoom::logins(bool humansOnly) const {
    std::vector<std::string> out;
    for (const auto& m : members_) {
        if (!humansOnly || m->human) {
            out.push_back(m->login);
        }
    }
    return out;
}

std::string ChatRoom::channelOf(std::string_view login) const {
    const Member* m = find(login);
    return m ? m->channel : std::string();
}

bool ChatRoom::isAway(std::string_view login) const {
    const Member* m = find(login);
    return m && m->away;
}

bool ChatRoom::isHuman(std::string_view login) const {
    const Member* m = find(login);
    return m && m->human;
}

// Settles on one spelling for a channel: the Hall first, then a channel someone is in, then one
// with a topic, and otherwise the name as typed. Other methods compare channels with ==, so a name
// from a user has to pass through here before it is stored.
std::string ChatRoom::channelName(std::string_view typed) const {
    if (sameName(typed, kHall)) {
        return kHall;
    }
    for (const auto& m : members_) {
        if (sameName(m->channel, typed)) {
            return m->channel;
        }
    }
    for (const auto& [name, topic] : topics_) {
        if (sameName(name, typed)) {
            return name;
        }
    }
    return std::string(typed);
}

// The Hall's topic has a field of its own and is not in topics_. A channel without a topic gives
// an empty string.
std::string ChatRoom::topicOf(const std::string& channel) const {
    if (channel == kHall) {
        return hallTopic_;
    }
    const auto it = topics_.find(channel);
    return it == topics_.end() ? std::string() : it->second;
}

void ChatRoom::toOne(Member& m, const std::vector<std::string>& lines) {
    if (m.link == nullptr) {
        return;
    }
    // One write per call, so that a table or a group of lines arrives together.
    std::string bytes;
    // An away member gets the time of day before every line, not once per write. Text is escaped
    // because the IAC byte starts a command in Telnet; the line end is added after that.
    for (const std::string& line : lines) {
        if (m.away) {
            bytes += timeStamp(clock_.secondsOfDay());
        }
        bytes += escapeIac(line);
        bytes += kCrLf;
    }
    m.link->send(bytes);
}

// Members are told apart by address, so a null alsoExcept leaves out nobody further.
void ChatRoom::toOthers(const Member& except, const std::string& line, const Member* alsoExcept) {
    for (const auto& m : members_) {
        if (m.get() != &except && m.get() != alsoExcept) {
            toOne(*m, line);
        }
    }
}

// The member who caused the line gets it too if they are in the channel.
void ChatRoom::toChannel(const std::string& channel, const std::string& line) {
    for (const auto& m : members_) {
        if (m->channel == channel) {
            toOne(*m, line);
        }
    }
}

void ChatRoom::notify(std::string_view login, const std::vector<std::string>& lines) {
    if (Member* m = find(login)) {
        toOne(*m, lines);
    }
}

// Expects a login that is not present yet, since find stops at the first match. The link is not
// owned: it must outlive the membership or be taken out through disconnect.
void ChatRoom::enter(const NewMember& member, MemberLink* link) {
    auto m = std::make_unique<Member>();
    m->login = member.login;
    m->group = member.group;
    m->host = member.host;
    m->human = member.human;
    m->since = clock_.now();
    m->lastActive = m->since;
    m->link = link;
    // Taken before the move, which leaves m empty; the Member itself stays at the same address.
    const Member& added = *m;
    members_.push_back(std::move(m));
    toOthers(added, "<Qel> " + member.login + " comes in !");
    // Told last, so that an observer calling back into the room already finds the new member.
    if (observer_) {
        observer_->memberEntered(member.login, member.human);
    }
}

// Matches the stored spelling exactly, so callers pass the member's own login. It sends no text;
// the caller announces the departure first.
void ChatRoom::removeMember(const std::string& login, bool closeLink) {
    const auto it = std::find_if(members_.begin(), members_.end(),
                                 [&](const auto& m) { return m->login == login; });
    if (it == members_.end()) {
        return;
    }
    // The member leaves the list before the link is closed and the observer called, so a call back
    // into the room, such as disconnect for the same link, no longer finds them. gone keeps the
    // object alive until this method returns.
    std::unique_ptr<Member> gone = std::move(*it);
    members_.erase(it);
    if (closeLink && gone->link) {
        gone->link->close();
    }
    if (observer_) {
        observer_->memberGone(gone->login);
    }
}

// Handles a connection that ended by itself. A null link matches nobody, and after a quit or a
// kick the member is already gone, so no second departure is announced.
void ChatRoom::disconnect(const MemberLink* link) {
    const auto it = std::find_if(members_.begin(), members_.end(),
                                 [&](const auto& m) { return link && m->link == link; });
    if (it == members_.end()) {
        return;
    }
    Member* m = it->get();
    const std::string name = m->login;
    // Cleared first so that nothing more is written to the ended connection; toOne skips members
    // without a link.
    m->link = nullptr;
    toOthers(*m, "<Qel> " + name + " disconnects");
    removeMember(name, false);
}

std::vector<WhoRow> ChatRoom::whoRows() const {
    std::vector<WhoRow> rows;
    const std::int64_t now = clock_.now();
    for (const auto& m : members_) {
        WhoRow row;
        row.login = m->login;
        row.group = m->group;
        // A hidden member's channel is masked in every row, even when that member asks for the
        // table.
        row.channel = m->hidden ? std::string(kHiddenChannel) : m->channel;
        // Away takes the place of the idle time here, whereas finger shows both.
        row.idle = m->away ? "*Away*" : idleText(now - m->lastActive);
        row.onFor = onForText(now - m->since);
        row.mark = m->client.empty() ? ' ' : '*';
        row.host = m->host;
        rows.push_back(std::move(row));
    }
    return rows;
}

ChatRoom::LineKind ChatRoom::handleLine(std::string_view login, std::string_view raw) {
    Member* m = find(login);
    if (m == nullptr) {
        return LineKind::Ignored;
    }
    const std::string line = cleanTypedText(raw);
    if (line.empty()) {
        return LineKind::Ignored; // keepalives and stray line ends
    }
    // Set only after the empty-line check, so keepalives do not reset the idle time, and before
    // the handler, so a member who types who sees their own idle time start afresh.
    m->lastActive = clock_.now();
    auto [word, rest] = splitWord(line);
    // "WHO all" runs the who handler with "all", while "hello all" has no handler and is spoken
    // whole, first word included.
    const auto handler = handlers_.find(lowerWord(word));
    if (handler == handlers_.end()) {
        cmdTalk(*m, line);
        return LineKind::Talk;
    }
    (this->*handler->second)(*m, rest);
    // After quit the member no longer exists, so m must not be touched once the handler has
    // returned.
    return LineKind::Command;
}

// An empty name asks for the usage line, and callers clear the name to get it when another
// argument is missing or bad. On null the complaint has already been sent, so the caller just
// stops.
ChatRoom::Member* ChatRoom::targetOrComplain(Member& m, const std::string& name,
                                             const char* usage) {
    if (name.empty()) {
        toOne(m, std::string("<Qel> Usage: ") + usage);
        return nullptr;
    }
    Member* target = find(name);
    if (target == nullptr) {
        toOne(m, "<Qel> Nobody called " + name + " is here.");
    }
    return target;
}

void ChatRoom::cmdTalk(Member& m, const std::string& text) {
    const std::string key = upperName(m.login);
    // Each viewer's own garbles decide how the speaker looks to them: without an entry the text
    // goes through as Normal, and with None the line is not sent at all. The speaker is among the
    // viewers and so sees their own line.
    for (const auto& viewer : members_) {
        if (viewer->channel != m.channel) {
            continue;
        }
        const auto g = viewer->garbles.find(key);
        const Garble mode = g == viewer->garbles.end() ? Garble::Normal : g->second;
        if (mode != Garble::None) {
            toOne(*viewer, "<" + m.login + "> " + garbleText(text, mode));
        }
    }
}

// The argument is ignored, so who and who all give the same table.
void ChatRoom::cmdWho(Member& m, const std::string&) {
    toOne(m, whoTableLines(whoRows()));
}

void ChatRoom::privateLine(Member& from, Member& to, const std::string& theySee,
                           const std::string& youSee) {
    // Kept as a name rather than a pointer, because the teller may leave before the answer;
    // cmdReply looks it up again.
    to.lastTeller = from.login;
    toOne(to, theySee);
    toOne(from, youSee);
    if (observer_) {
        observer_->privateMessage(to.login, from.login);
    }
}

void ChatRoom::cmdTell(Member& m, const std::string& args) {
    auto [name, text] = splitWord(args);
    // "tell bob" without text clears the name, so the sender gets the usage line whether or not
    // bob is here.
    if (text.empty()) {
        name.clear();
    }
    if (Member* t = targetOrComplain(m, name, "tell LOGIN text")) {
        privateLine(m, *t, "<Qel> " + m.login + " tells you: " + text,
                    "<Qel> You tell " + t->login + ": " + text);
    }
}

void ChatRoom::cmdAsk(Member& m, const std::string& args) {
    auto [name, text] = splitWord(args);
    if (text.empty()) {
        name.clear();
    }
    if (Member* t = targetOrComplain(m, name, "ask LOGIN question")) {
        privateLine(m, *t, "<Qel> " + m.login + " asks you: " + text,
                    "<Qel> You ask " + t->login + ": " + text);
    }
}

void ChatRoom::cmdReply(Member& m, const std::string& text) {
    if (text.empty()) {
        toOne(m, "<Qel> Usage: reply text");
        return;
    }
    // A teller who left and came back under the same login can still be answered.
    Member* t = m.lastTeller.empty() ? nullptr : find(m.lastTeller);
    if (t == nullptr) {
        toOne(m, "<Qel> Nobody to reply to.");
        return;
    }
    privateLine(m, *t, "<Qel> " + m.login + " replies: " + text,
                "<Qel> You reply to " + t->login + ": " + text);
}

void ChatRoom::cmdEmote(Member& m, const std::string& text) {
    if (text.empty()) {
        toOne(m, "<Qel> Usage: emote text");
        return;
    }
    toChannel(m.channel, "<Qel> * " + m.login + " " + text);
}

void ChatRoom::cmdBeep(Member& m, const std::string& args) {
    if (Member* t = targetOrComplain(m, splitWord(args).first, "beep LOGIN")) {
        // Sent directly rather than through privateLine, so a beep does not change whom reply
        // answers and the observer does not hear of it.
        toOne(*t, "<Qel> " + m.login + " beeps you" + std::string(kBel));
        toOne(m, "<Qel> You beep " + t->login + ".");
    }
}

void ChatRoom::cmdFinger(Member& m, const std::string& args) {
    Member* t = targetOrComplain(m, splitWord(args).first, "finger LOGIN");
    if (t == nullptr) {
        return;
    }
    const std::int64_t now = clock_.now();
    // Hidden members still see their own channel when they finger themselves; everyone else gets
    // the mask.
    const std::string channel = t->hidden && t != &m ? std::string(kHiddenChannel) : t->channel;
    std::string times = "<Qel> " + t->login + ": on for " + onForText(now - t->since) + ", idle " +
                        idleText(now - t->lastActive);
    if (t->away) {
        times += ", away";
    }
    std::string from = "<Qel> " + t->login + ": from " + t->host;
    if (!t->client.empty()) {
        from += ", client " + t->client;
    }
    toOne(m, {"<Qel> " + t->login + ": group " + t->group + ", channel " + channel, times, from});
}

void ChatRoom::cmdKick(Member& m, const std::string& args) {
    Member* t = targetOrComplain(m, splitWord(args).first, "kick LOGIN");
    if (t == nullptr) {
        return;
    }
    if (t == &m) {
        toOne(m, "<Qel> You cannot kick yourself.");
        return;
    }
    // Copied because t is destroyed by removeMember, and the victim's line has to go out while the
    // link is still in place.
    const std::string victim = t->login;
    toOne(*t, "<Qel> You are kicked out by " + m.login);
    // The kicker is left out as well, since they get a line of their own below.
    toOthers(*t, "<Qel> " + victim + " is kicked out by " + m.login, &m);
    toOne(m, "<Qel> You kick " + victim + " out");
    removeMember(victim, true);
}

void ChatRoom::cmdChcrypt(Member& m, const std::string& args) {
    auto [name, number] = splitWord(args);
    const auto mode = garbleFromNumber(number);
    // A bad number clears the name, so targetOrComplain returns null and *mode below is read only
    // when it holds a value.
    if (!mode) {
        name.clear();
    }
    if (Member* t = targetOrComplain(m, name, "chcrypt LOGIN N (N from 0 to -6)")) {
        // Stored with the viewer under the target's name, not with the target: it changes only
        // what m sees, and still holds if the target leaves and returns.
        m.garbles[upperName(t->login)] = *mode;
        toOne(m, "<Qel> Crypt of " + t->login + " set to " + garbleName(*mode) + ".");
    }
}

void ChatRoom::cmdSet(Member& m, const std::string& args) {
    auto [what, value] = splitWord(args);
    what = lowerWord(what);
    const std::string v = lowerWord(value);
    if (what == "away" && v == "on") {
        if (!m.away) {
            // Sent before the flag is set, so this confirmation carries no time stamp; repeating
            // the command while away gives the same line with one.
            toOne(m, "<Qel> You are away");
            m.away = true;
            toOthers(m, "<Qel> " + m.login + " is away");
        } else {
            toOne(m, "<Qel> You are away");
        }
    } else if (what == "away" && v == "off") {
        if (m.away) {
            // Cleared before the confirmation, so that "You are back" arrives without a time
            // stamp.
            m.away = false;
            toOne(m, "<Qel> You are back");
            toOthers(m, "<Qel> " + m.login + " is back");
        } else {
            toOne(m, "<Qel> You are not away.");
        }
    } else if (what == "client" && !value.empty()) {
        // A 50-byte value keeps its first 40 bytes. A name set here also puts the * mark on the
        // member's row in the who table.
        m.client = value.substr(0, kClientNameBytes); // accepted quietly
    } else {
        toOne(m, "<Qel> Usage: set away on, set away off, set client NAME VERSION");
    }
}

void ChatRoom::cmdJoin(Member& m, const std::string& args) {
    const std::string typed = splitWord(args).first;
    if (!isValidName(typed)) {
        toOne(m, "<Qel> Channel names are 1 to 8 letters and digits.");
        return;
    }
    const std::string channel = channelName(typed);
    // Joining the Hall is the same as leaving the current channel, including the answer when the
    // member is already there.
    if (channel == kHall) {
        cmdLeave(m, {});
        return;
    }
    if (channel == m.channel) {
        toOne(m, "<Qel> You are already in channel " + channel + ".");
        return;
    }
    // A channel needs no setting up: it exists through the members whose channel field names it,
    // or through its topic.
    m.channel = channel;
    toOne(m, {"<Qel> You join channel " + channel,
              "<Qel> " + channel + " topic : " + topicOf(channel)});
    // The news goes to the whole room, not just the channel, so for hidden members it is held
    // back; it would give away the channel that who masks.
    if (!m.hidden) {
        toOthers(m, "<Qel> " + m.login + " joined channel " + channel);
    }
}

void ChatRoom::cmdLeave(Member& m, const std::string&) {
    if (m.channel == kHall) {
        toOne(m, "<Qel> You are already in the Hall.");
        return;
    }
    // Copied before the field is overwritten, as both messages name the old channel.
    const std::string old = m.channel;
    m.channel = kHall;
    toOne(m, {"<Qel> You leave channel " + old, "<Qel> Hall topic : " + hallTopic_});
    if (!m.hidden) {
        toOthers(m, "<Qel> " + m.login + " left channel " + old);
    }
}

void ChatRoom::cmdTopic(Member& m, const std::string& text) {
    if (text.empty()) {
        toOne(m, "<Qel> " + m.channel + " topic : " + topicOf(m.channel));
        return;
    }
    if (m.channel == kHall) {
        hallTopic_ = text;
    } else {
        // Topics are not removed when a channel empties, so the next member to join sees the old
        // topic, and channelName still finds the spelling.
        topics_[m.channel] = text;
    }
    // Shared by both forms, "You set channel ..." and the login followed by the same words, the
    // latter only for others in the channel.
    const std::string tail = " set channel " + m.channel + " topic to " + text;
    toOne(m, "<Qel> You" + tail);
    for (const auto& other : members_) {
        if (other.get() != &m && other->channel == m.channel) {
            toOne(*other, "<Qel> " + m.login + tail);
        }
    }
}

void ChatRoom::cmdHide(Member& m, const std::string&) {
    if (m.hidden) {
        toOne(m, "<Qel> You are already in the shadows.");
        return;
    }
    // From here on who and finger mask the channel and joins and leaves go unannounced, but the
    // member is still listed and their talk still shows their login.
    m.hidden = true;
    toOne(m, "<Qel> You fade into the shadows");
    toOthers(m, "<Qel> " + m.login + " fades into the shadows");
}

void ChatRoom::cmdShow(Member& m, const std::string&) {
    if (!m.hidden) {
        toOne(m, "<Qel> You are not in the shadows.");
        return;
    }
    m.hidden = false;
    toOne(m, "<Qel> You appear from the shadows");
    toOthers(m, "<Qel> " + m.login + " appears from the shadows");
}

void ChatRoom::cmdCls(Member& m, const std::string&) {
    toOne(m, std::string(kClearScreen));
}

void ChatRoom::cmdQuit(Member& m, const std::string&) {
    // Copied because removeMember destroys m. The others are told first, while the member is still
    // in the list.
    const std::string name = m.login;
    toOthers(m, "<Qel> " + name + " leaves the room.");
    removeMember(name, true);
}

void ChatRoom::cmdHelp(Member& m, const std::string&) {
    toOne(m, {"<Qel> Type a line to talk to your channel. Commands: who all, tell LOGIN text,",
              "<Qel> ask LOGIN text, reply text, emote text, beep LOGIN, finger LOGIN, kick "
              "LOGIN,",
              "<Qel> chcrypt LOGIN 0..-6, set away on|off, join CHANNEL, leave, topic text,",
              "<Qel> hide, show, cls, quit."});
}

} // namespace qelsim
