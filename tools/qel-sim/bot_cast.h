// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "chat_room.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace qelsim {

// Scripted users that make the room feel alive: they talk, greet and mention the people who
// come in, send them private messages, answer theirs, emote, go away and come back, change
// channels, set topics, leave and return. They type through the same commands as people do.
//
// Every choice comes from one generator seeded with the given seed. With timed on, a timer
// paces them; with timed off nothing happens until step() is called, so a run is repeatable.
class BotCast : public QObject, public RoomObserver {
    Q_OBJECT
public:
    static constexpr int kMaxBots = 12;

    // Bots take names from a fixed list, skipping names in reserved (accounts).
    BotCast(ChatRoom& room, int count, std::uint32_t seed, bool timed,
            const std::vector<std::string>& reserved = {}, QObject* parent = nullptr);

    // The bots come in; with timed on, the timer starts.
    void start();
    // One action: a queued reaction if there is one, else a random one.
    void step();

    bool isBotName(std::string_view login) const;
    std::vector<std::string> names() const;

    void memberEntered(const std::string& login, bool human) override;
    void memberGone(const std::string& login) override;
    void privateMessage(const std::string& to, const std::string& from) override;

private:
    class SilentLink : public MemberLink {
    public:
        void send(const std::string&) override {}
        void close() override {}
    };
    struct Bot {
        std::string name;
        bool present = false;
        SilentLink link;
    };
    struct Action {
        std::string bot;
        std::string line;
    };

    std::uint32_t roll(std::uint32_t n) {
        return n == 0 ? 0 : static_cast<std::uint32_t>(rng_() % n);
    }
    template <typename T> const T& pick(const std::vector<T>& from) {
        return from[roll(static_cast<std::uint32_t>(from.size()))];
    }
    Bot* find(std::string_view name);
    std::vector<Bot*> present();
    std::vector<std::string> humansIn(const std::string& channel) const;
    void enter(Bot& bot);
    void randomAction();
    void act(Bot& bot, const std::string& line);
    void schedule();

    ChatRoom& room_;
    std::vector<Bot> bots_;
    std::deque<Action> queue_;
    std::mt19937 rng_;
    bool timed_;
    QTimer timer_;
};

} // namespace qelsim
