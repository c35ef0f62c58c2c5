// Feeds arbitrary bytes, cut into reads at arbitrary points, through ClientCore's read handler,
// with a password prompt that delivers the next read while it is open. The window must never
// show more bytes than the server sent.
#include "../core/fakes.h"

#include <cstdint>
#include <cstdlib>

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
    view.UsersShown = (flags & 16) != 0;
    ClientCore core(view, conn, store, "/nonexistent-ivok-fuzz");
    core.LoadSettings();
    core.RunSession("C_F");
    core.ClientSocketConnect();

    // A small roster to walk.
    if (flags & 32) {
        core.ReceiveRead("<Qel> Welcome, ann!\r\n");
        core.ReceiveRead(
            "a\r\n Login    Group   Channel   Idle  On For C              From host\r\n"
            "--------\r\nbob      users    Hall     0s\r\nAnn      users    Red      1m\r\n"
            "carl     users    Hall     *Away*\r\n");
    }
    const std::size_t shownBefore = DisplayedBytes(view);

    std::size_t pos = 0;
    auto nextRead = [&]() -> bool {
        if (pos >= input.size()) {
            return false;
        }
        const std::size_t n = std::min(cuts.Next(), input.size() - pos);
        conn.Incoming.emplace_back(input.substr(pos, n));
        pos += n;
        core.ClientSocketRead();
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
    return 0;
}
