// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary bytes, cut into reads at arbitrary points, through ClientCore's read handler,
// with a password prompt that delivers the next read while it is open. The window must never
// show more bytes than the server sent. The roster's indexed login lookup must always find
// what a plain walk of the roster finds, on the session's roster and on one made from the input.
#include "../core/fakes.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace ivok;
using namespace ivok::test;

std::size_t DisplayedBytes(const FakeView& view) {
    std::size_t total = 0;
    for (const auto& line : view.Lines) {
        total += line.Text.size();
    }
    for (const auto& insert : view.Inserts) {
        total += insert.size();
    }
    return total;
}

// Small deterministic generator for the cut points, seeded from the input.
struct Cuts {
    std::uint32_t State;
    std::size_t Next() {
        State = State * 1664525u + 1013904223u;
        const std::uint32_t r = State >> 8;
        // Mostly short reads, sometimes one larger than a whole buffer.
        return (r & 7u) == 0 ? 1 + r % 20000u : 1 + r % 300u;
    }
};

// The plain first-match walk the indexed lookup stands for.
std::pair<std::size_t, int> WalkFirstNamed(const std::vector<_user>& users, std::string_view line,
                                           std::span<const TNamePattern> patterns) {
    for (std::size_t i = 0; i < users.size(); ++i) {
        const std::string& login = users[i].login;
        for (std::size_t k = 0; k < patterns.size(); ++k) {
            const TNamePattern& p = patterns[k];
            if (line.size() >= p.Head.size() + login.size() + p.Tail.size() &&
                line.starts_with(p.Head) && line.substr(p.Head.size(), login.size()) == login &&
                line.substr(p.Head.size() + login.size(), p.Tail.size()) == p.Tail) {
                return {i, static_cast<int>(k)};
            }
        }
    }
    return {users.size(), -1};
}

// Lines made of the input's pieces and the roster's logins, looked up through patterns cut
// from the input; any difference between the two lookups aborts.
void CheckLookups(const TRoster& roster, std::string_view input, Cuts& cuts) {
    static constexpr std::array<std::string_view, 4> kHeads = {"<Qel> ", "", "<", "x"};
    static constexpr std::array<std::string_view, 5> kTails = {" comes in", " leaves", " ", "",
                                                               " tells you:"};
    const std::vector<_user>& users = roster.Users();
    for (int round = 0; round < 16 && !input.empty(); ++round) {
        const auto piece = [&] {
            const std::size_t at = cuts.Next() % input.size();
            return input.substr(at, std::min<std::size_t>(cuts.Next() % 12, input.size() - at));
        };
        std::array<std::string, 8> tails;
        std::array<TNamePattern, 8> patterns;
        const std::size_t count = 1 + cuts.Next() % patterns.size();
        for (std::size_t k = 0; k < count; ++k) {
            const bool fromInput = cuts.Next() % 3 == 0;
            tails[k] = fromInput ? std::string(piece()) : std::string(kTails[cuts.Next() % 5]);
            patterns[k] = {kHeads[cuts.Next() % kHeads.size()], tails[k]};
        }
        const TNamePattern& used = patterns[cuts.Next() % count];
        std::string line(used.Head);
        if (!users.empty() && cuts.Next() % 4 != 0) {
            line += users[cuts.Next() % users.size()].login;
        } else {
            line += piece();
        }
        line += cuts.Next() % 2 == 0 ? used.Tail : piece();
        line += piece();
        const std::span<const TNamePattern> given(patterns.data(), count);
        if (roster.FirstNamed(line, given) != WalkFirstNamed(users, line, given)) {
            std::abort();
        }
    }
}

// A roster of short logins cut from the input, with repeats and one that ends another.
TRoster RosterFromInput(std::string_view input, Cuts& cuts) {
    std::vector<_user> users;
    const std::size_t count = input.empty() ? 0 : cuts.Next() % 40;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = cuts.Next() % input.size();
        std::string login(
            input.substr(at, std::min<std::size_t>(1 + cuts.Next() % 8, input.size() - at)));
        users.push_back({login, "Hall", "0s"});
        if (cuts.Next() % 5 == 0) {
            users.push_back({login.substr(login.size() / 2), "Hall", "0s"});
        }
    }
    TRoster roster;
    roster.Assign(std::move(users));
    return roster;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    Cuts cuts{static_cast<std::uint32_t>(data[1]) * 2654435761u};
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);

    FakeView view;
    FakeConnection conn;
    FakeStore store;
    store.Sessions["C_F"] = {
        "C_F", "h", "", (flags & 1) ? "ann" : "", (flags & 2) ? "pw" : "", "S_F", "boot $LOGIN"};
    store.Styles["S_F"] = {};
    store.Main.DefaultConfiguration = "C_F";
    store.Main.AwayWin = (flags & 4) != 0;
    store.Main.BeepMode = (flags & 8) ? 1 : 2;
    ClientCore core(view, conn, store, "/nonexistent-ivok-fuzz");
    core.LoadSettings();
    core.MainWindowShown(true);
    core.UsersListShown((flags & 16) != 0);
    core.RunSession("C_F");
    core.ClientSocketConnect();

    // A small roster to walk.
    if (flags & 32) {
        core.ReceiveRead("<Qel> Welcome, ann!\r\n");
        core.ReceiveRead(
            "a\r\n" + std::string(kWhoTableHeader) +
            "\r\n--------\r\nbob      users    Hall     0s\r\nAnn      users    Red      1m\r\n"
            "carl     users    Hall     *Away*\r\n");
    }
    const std::size_t shownBefore = DisplayedBytes(view);

    std::size_t pos = 0;
    auto nextRead = [&]() -> bool {
        if (pos >= input.size()) {
            return false;
        }
        const std::size_t n = std::min(cuts.Next(), input.size() - pos);
        const std::string_view bytes = input.substr(pos, n);
        pos += n;
        core.Receive(bytes);
        return true;
    };
    // Each prompt answers once; while it is open the next read arrives.
    for (int i = 0; i < 4; ++i) {
        view.Passwords.push_back(i % 2 == 0 ? std::optional<std::string>("typed") : std::nullopt);
    }
    std::function<void()> nested = [&] {
        nextRead();
        view.WhilePasswordOpen = nested;
    };
    view.WhilePasswordOpen = nested;
    while (nextRead()) {
        if (!conn.IsOpen()) {
            core.RunSession("C_F");
            core.ClientSocketConnect();
        }
    }

    if (DisplayedBytes(view) - shownBefore > input.size()) {
        std::abort();
    }
    if (core.PendingText().size() > kReadMax) {
        std::abort();
    }

    CheckLookups(core.RosterState(), input, cuts);
    const TRoster made = RosterFromInput(input, cuts);
    CheckLookups(made, input, cuts);
    return 0;
}
