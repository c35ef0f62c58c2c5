// SPDX-License-Identifier: GPL-2.0-or-later
#include "bot_cast.h"

#include <algorithm>

namespace qelsim {

namespace {

// Plays scripted members who type their lines into the room through handleLine. The room reports
// arrivals, departures and private messages back through the observer methods, which queue
// reactions or mark a bot as absent. Each step then carries out one queued line, or rolls a random
// action when no usable one is left. All rolls draw on the same generator, so adding or reordering
// one changes everything that follows for a given seed.
const char* const kNames[BotCast::kMaxBots] = {"Alice", "Bruno", "Chloe", "Dmitri",
                                               "Elena", "Farid", "Greta", "Hugo",
                                               "Ines",  "Jonas", "Kenji", "Lucia"};

const std::vector<std::string> kChat = {
    "Good morning everyone!",
    "Has anyone seen the new release notes?",
    "I think the coffee machine is broken again.",
    "Back from lunch, what did I miss?",
    "Anyone up for a game tonight?",
    "This room is quiet today.",
    "I just finished reading a great book about old terminals.",
    "The weather is lovely here.",
    "Who wants to try the new channel?",
    "Does anyone still use a VT100?",
    "I am testing my new client, looks good.",
    "brb, phone",
};

const std::vector<std::string> kMentions = {
    "Hello %s, welcome to the room!",        "%s, how are you today?",
    "%s: did you try the users list yet?",   "What do you think, %s?",
    "%s, we were just talking about you :)",
};

const std::vector<std::string> kTells = {
    "Hi %s, psst, this is a private message.",
    "%s, want to join me in channel Cafe?",
    "Nice to see you here, %s.",
};

const std::vector<std::string> kReplies = {
    "Thanks for your message!",
    "Sure, why not.",
    "Sorry, I was away. What's up?",
};

const std::vector<std::string> kEmotes = {
    "waves", "smiles", "yawns", "stretches", "laughs", "pours a coffee",
};

const std::vector<std::string> kChannels = {"Cafe", "Games", "Music"};

const std::vector<std::string> kTopics = {
    "Coffee and chat",
    "Board games tonight at eight",
    "Now playing: old synth music",
};

// Replaces the first %s only; a pattern without one comes back unchanged.
std::string fill(const std::string& pattern, const std::string& who) {
    std::string out = pattern;
    const auto at = out.find("%s");
    if (at != std::string::npos) {
        out.replace(at, 2, who);
    }
    return out;
}

} // namespace

BotCast::BotCast(ChatRoom& room, int count, std::uint32_t seed, bool timed,
                 const std::vector<std::string>& reserved, QObject* parent)
    : QObject(parent), room_(room), rng_(seed), timed_(timed) {
    count = std::clamp(count, 0, kMaxBots);
    // bots_ is filled here and must not grow or be reordered later: enter gives the room the
    // address of a bot's link, and find and present hand out pointers to the elements.
    bots_.reserve(static_cast<std::size_t>(count));
    for (const char* name : kNames) {
        if (static_cast<int>(bots_.size()) == count) {
            break;
        }
        // A reserved name is skipped, not replaced: asking for 12 bots with one listed name
        // reserved gives 11.
        const bool taken = std::any_of(reserved.begin(), reserved.end(),
                                       [&](const std::string& r) { return sameName(r, name); });
        if (!taken) {
            bots_.emplace_back();
            bots_.back().name = name;
        }
    }
    // Single shot, because schedule picks a new delay each time. It runs after step so that the
    // delay depends on what is still queued.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step();
        schedule();
    });
}

void BotCast::start() {
    // The room calls memberEntered for these entries too, but that ignores members who are not
    // human, so the bots do not greet each other.
    for (Bot& bot : bots_) {
        enter(bot);
    }
    if (timed_ && !bots_.empty()) {
        schedule();
    }
}

// Gives 1500 to 2499 ms with a reaction waiting and 4000 to 9999 ms without. Starting a running
// timer drops the time it had left.
void BotCast::schedule() {
    // Reactions (greetings, answers) come quickly; idle chatter every few seconds.
    const int ms =
        queue_.empty() ? 4000 + static_cast<int>(roll(6000)) : 1500 + static_cast<int>(roll(1000));
    timer_.start(ms);
}

bool BotCast::isBotName(std::string_view login) const {
    return std::any_of(bots_.begin(), bots_.end(),
                       [&](const Bot& b) { return sameName(b.name, login); });
}

std::vector<std::string> BotCast::names() const {
    std::vector<std::string> out;
    for (const Bot& b : bots_) {
        out.push_back(b.name);
    }
    return out;
}

BotCast::Bot* BotCast::find(std::string_view name) {
    for (Bot& b : bots_) {
        if (sameName(b.name, name)) {
            return &b;
        }
    }
    return nullptr;
}

std::vector<BotCast::Bot*> BotCast::present() {
    std::vector<Bot*> out;
    for (Bot& b : bots_) {
        if (b.present) {
            out.push_back(&b);
        }
    }
    return out;
}

// An empty channel means the whole room. Names are compared exactly, which works for a name
// obtained from channelOf.
std::vector<std::string> BotCast::humansIn(const std::string& channel) const {
    std::vector<std::string> out;
    for (const std::string& login : room_.logins(true)) {
        if (channel.empty() || room_.channelOf(login) == channel) {
            out.push_back(login);
        }
    }
    return out;
}

void BotCast::enter(Bot& bot) {
    bot.present = true;
    room_.enter(NewMember{bot.name, "user", "localhost", false}, &bot.link);
}

void BotCast::act(Bot& bot, const std::string& line) {
    room_.handleLine(bot.name, line);
}

void BotCast::memberEntered(const std::string& login, bool human) {
    if (!human) {
        return;
    }
    const std::vector<Bot*> here = present();
    if (here.empty()) {
        return;
    }
    // The two lines are picked separately, so the public greeting and the private one may come
    // from different bots.
    queue_.push_back({pick(here)->name, "Hello " + login + ", welcome to the room!"});
    queue_.push_back(
        {pick(here)->name, "tell " + login + " Welcome! Type help to see what you can do."});
    // 2500 ms is just above the longest reaction delay: a long idle wait is cut short, while a
    // timer already due soon is left alone, so a stream of arrivals cannot keep pushing it back.
    if (timed_ && (!timer_.isActive() || timer_.remainingTime() > 2500)) {
        schedule();
    }
}

// Called for people as well, for whom find gives null. The bot stays in bots_, so randomAction can
// bring it back.
void BotCast::memberGone(const std::string& login) {
    if (Bot* bot = find(login)) {
        bot->present = false;
    }
}

// Messages from other bots are ignored, which keeps two bots from answering each other without
// end. The queued line names no recipient: the room's reply command picks the last teller when the
// line is run.
void BotCast::privateMessage(const std::string& to, const std::string& from) {
    if (find(to) == nullptr || !room_.isHuman(from)) {
        return;
    }
    queue_.push_back({to, "reply " + pick(kReplies)});
    if (timed_ && (!timer_.isActive() || timer_.remainingTime() > 2500)) {
        schedule();
    }
}

void BotCast::step() {
    // Lines of bots that have left since they were queued are dropped, and the search goes on
    // until one line has been run.
    while (!queue_.empty()) {
        const Action next = queue_.front();
        queue_.pop_front();
        Bot* bot = find(next.bot);
        if (bot && bot->present) {
            act(*bot, next.line);
            return;
        }
    }
    randomAction();
}

void BotCast::randomAction() {
    std::vector<Bot*> absent;
    for (Bot& b : bots_) {
        if (!b.present) {
            absent.push_back(&b);
        }
    }
    const std::vector<Bot*> here = present();
    // With nobody here an absent bot always comes in; otherwise, if some are absent, about one
    // step in six brings one back.
    if (here.empty() || (!absent.empty() && roll(6) == 0)) {
        if (!absent.empty()) {
            enter(*pick(absent));
        }
        return;
    }
    Bot& bot = *pick(here);
    if (room_.isAway(bot.name)) {
        act(bot, "set away off");
        return;
    }
    const std::string channel = room_.channelOf(bot.name);
    const std::vector<std::string> near = humansIn(channel);
    const std::vector<std::string> anyone = humansIn({});
    // A band whose extra condition fails falls through to the later ones: with r = 35 and no
    // people in the room, the mention and the tell are both passed over and the bot emotes.
    const std::uint32_t r = roll(100);
    if (r < 30) {
        act(bot, pick(kChat));
    } else if (r < 45 && !near.empty()) {
        act(bot, fill(pick(kMentions), pick(near)));
    } else if (r < 55 && !anyone.empty()) {
        const std::string& who = pick(anyone);
        act(bot, "tell " + who + " " + fill(pick(kTells), who));
    } else if (r < 65) {
        act(bot, "emote " + pick(kEmotes));
    } else if (r < 73) {
        act(bot, "set away on");
    } else if (r < 83) {
        act(bot, channel == "Hall" ? "join " + pick(kChannels) : std::string("leave"));
    } else if (r < 88 && channel != "Hall") {
        // Bots set topics only outside the Hall, so the Hall's topic is left to people.
        act(bot, "topic " + pick(kTopics));
    } else if (r < 92 && here.size() > 1) {
        // The last bot present does not quit. Quitting reaches memberGone before act returns, but
        // bot stays valid because it lives in bots_.
        act(bot, "quit");
    } else if (r < 94 && !anyone.empty()) {
        act(bot, "beep " + pick(anyone));
    } else {
        act(bot, pick(kChat));
    }
}

} // namespace qelsim
