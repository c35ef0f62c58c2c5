// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "garble.h"
#include "sim_clock.h"
#include "wire_format.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qelsim {

// Where the room's lines for one member go: a network connection, or nowhere for a bot.
class MemberLink {
public:
    virtual ~MemberLink() = default;
    // Bytes ready for the wire (time stamps, 0xFF doubling and CR LF already applied).
    virtual void send(const std::string& bytes) = 0;
    // The member was removed from the room (kick, quit): close once what is queued is sent.
    virtual void close() = 0;
};

// Told about what happens in the room; the scripted users react through it.
class RoomObserver {
public:
    virtual ~RoomObserver() = default;
    virtual void memberEntered(const std::string& login, bool human) = 0;
    virtual void memberGone(const std::string& login) = 0;
    virtual void privateMessage(const std::string& to, const std::string& from) = 0;
};

struct NewMember {
    std::string login;
    std::string group;
    std::string host;
    bool human = true;
};

// The users on the server and everything they can say and do. One line typed by a user goes to
// handleLine(); the room answers through the members' links.
class ChatRoom {
public:
    ChatRoom(SimClock& clock, std::string hallTopic);

    void setObserver(RoomObserver* observer) { observer_ = observer; }

    bool isPresent(std::string_view login) const;
    // The members' logins in arrival order.
    std::vector<std::string> logins(bool humansOnly) const;
    std::string channelOf(std::string_view login) const;
    bool isAway(std::string_view login) const;
    bool isHuman(std::string_view login) const;
    const std::string& hallTopic() const { return hallTopic_; }

    // Adds a member (the caller has welcomed it) and announces the arrival to the others.
    void enter(const NewMember& member, MemberLink* link);
    enum class LineKind { Ignored, Talk, Command };
    // Acts on one line the member typed, and says what kind of line it was.
    LineKind handleLine(std::string_view login, std::string_view line);
    // A member's connection is gone: removes that member, if any, and tells the others.
    void disconnect(const MemberLink* link);
    // Sends server lines to one member.
    void notify(std::string_view login, const std::vector<std::string>& lines);

    std::vector<WhoRow> whoRows() const;

private:
    struct Member {
        std::string login;
        std::string group;
        std::string host;
        std::string channel = "Hall";
        std::string client;
        std::string lastTeller;
        bool human = true;
        bool away = false;
        bool hidden = false;
        std::int64_t since = 0;
        std::int64_t lastActive = 0;
        std::map<std::string, Garble> garbles; // by upper-case login of the speaker
        MemberLink* link = nullptr;
    };
    using Handler = void (ChatRoom::*)(Member&, const std::string&);

    Member* find(std::string_view login) const;
    std::string channelName(std::string_view typed) const;
    std::string topicOf(const std::string& channel) const;

    void toOne(Member& m, const std::vector<std::string>& lines);
    void toOne(Member& m, const std::string& line) { toOne(m, std::vector<std::string>{line}); }
    void toOthers(const Member& except, const std::string& line,
                  const Member* alsoExcept = nullptr);
    void toChannel(const std::string& channel, const std::string& line);
    // Takes the member out of the room; closeLink when the room itself ends its connection.
    void removeMember(const std::string& login, bool closeLink);
    Member* targetOrComplain(Member& m, const std::string& name, const char* usage);

    void cmdTalk(Member& m, const std::string& text);
    void cmdWho(Member& m, const std::string& args);
    void cmdTell(Member& m, const std::string& args);
    void cmdAsk(Member& m, const std::string& args);
    void cmdReply(Member& m, const std::string& args);
    void cmdEmote(Member& m, const std::string& args);
    void cmdBeep(Member& m, const std::string& args);
    void cmdFinger(Member& m, const std::string& args);
    void cmdKick(Member& m, const std::string& args);
    void cmdChcrypt(Member& m, const std::string& args);
    void cmdSet(Member& m, const std::string& args);
    void cmdJoin(Member& m, const std::string& args);
    void cmdLeave(Member& m, const std::string& args);
    void cmdTopic(Member& m, const std::string& args);
    void cmdHide(Member& m, const std::string& args);
    void cmdShow(Member& m, const std::string& args);
    void cmdCls(Member& m, const std::string& args);
    void cmdQuit(Member& m, const std::string& args);
    void cmdHelp(Member& m, const std::string& args);
    void privateLine(Member& from, Member& to, const std::string& theySee,
                     const std::string& youSee);

    SimClock& clock_;
    std::string hallTopic_;
    std::map<std::string, std::string> topics_; // other channels, by channel name
    std::vector<std::unique_ptr<Member>> members_;
    std::map<std::string, Handler> handlers_;
    RoomObserver* observer_ = nullptr;
};

} // namespace qelsim
