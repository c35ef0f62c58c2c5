// SPDX-License-Identifier: GPL-2.0-or-later
// Throughput of the read path: a generated 20 MB capture handed to the core (Receive), taken in
// reads of at most 16 383 bytes, with a view that draws nothing and 500 users in the roster.
#include "capture.h"
#include "client_core.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ivok;

class NullView : public IView {
public:
    std::size_t Shown = 0;
    TDroppedLines AppendLine(std::string_view text, int, const TFontParam&, bool, bool) override {
        Shown += text.size();
        return {};
    }
    TDroppedLines InsertAtEnd(std::string_view, const TFontParam&) override { return {}; }
    void ClearText() override {}
    std::vector<std::string> ShownLines() const override { return {}; }
    void SetTextBackground(TColor) override {}
    void SetTextFont(const std::string&) override {}
    void FocusTextIn() override {}
    void SetCaption(const std::string&) override {}
    void SetStatusPanel(int, const std::string&) override {}
    void SetEnabled(TControl, bool) override {}
    void BringToFront() override {}
    void ResetSessionView() override {}
    void BuildCommandButtons(const TStyleParam&, bool) override {}
    void EndProgram() override {}
    void ShowUsers(const TUsersPane&) override {}
    void AwayAppend(const std::string&) override {}
    void SetAwayBackground(TColor) override {}
    // Answers at once, like the other prompts here, so no question can hold up the run.
    TMsgResult ShowMessage(const TMessage&) override { return TMsgResult::Cancel; }
    std::optional<std::string> AskPassword(const std::string&) override { return "pw"; }
    std::optional<std::string> PickSession() override { return std::nullopt; }
    std::optional<std::string> AskLogFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void Beep() override {}
    void FlashWindow() override {}
    void SoundCommand(const std::string&) override {}
    void KeepAliveStop() override {}
    void KeepAliveStart(int) override {}
    void KeepAliveResume() override {}
    void QuietTimerStart(int) override {}
    void QuietTimerStop() override {}
};

class StreamConnection : public IConnection {
public:
    void Open(const std::string&, std::uint16_t) override { Opened = true; }
    void Close() override { Opened = false; }
    bool IsOpen() const override { return Opened; }
    void Send(std::string_view) override {}
    void SetSecurity(bool, const std::string&) override {}

private:
    bool Opened = false;
};

class Store : public IRecordStore {
public:
    void ReadMainParam(TMainParam& param) override {
        param = {};
        param.DefaultConfiguration = "C_Bench";
        param.AwayWin = true;
        param.BeepMode = 1;
    }
    void ReadConfigParam(TConfigParam& param, const std::string& section) override {
        // Filled by position, so the order must follow the members of TConfigParam. The login has
        // to stay "ann", the name used by the welcome line and the capture.
        param = {section, "localhost", "4000", "ann", "pw", "S_Bench", "join Red"};
    }
    void ReadStyleParam(TStyleParam& param, const std::string&) override { param = {}; }
    void WriteMainParam(const TMainParam&) override {}
    void ReadLinkParam(TLinkParam& param, const std::string&) override { param = {}; }
    void WriteLinkParam(const std::string&, const TLinkParam&) override {}
};

void BM_ClientSocketRead(benchmark::State& state) {
    // Static, so the text is generated once, before the timed loop, even when the library calls
    // this function again with another iteration count. The target is 20 971 520 bytes.
    static const bench::Capture capture = bench::MakeCapture(20u << 20, 500);
    std::size_t rosterSize = 0;
    for (auto _ : state) {
        NullView view;
        StreamConnection conn;
        Store store;
        // Declared after the three objects it is given, so it is destroyed before them.
        ClientCore core(view, conn, store, ".");
        core.LoadSettings();
        core.MainWindowShown(true);
        core.RunSession("C_Bench");
        core.ClientSocketConnect();
        core.ReceiveRead("<Qel> Welcome, ann!\r\n");
        for (const bench::CaptureSegment& segment : capture.Segments) {
            if (segment.WhoTable) {
                // The request has to come before its table, as it would in a session where the
                // user pressed the key.
                core.WhoKey();
            }
            core.Receive(segment.Bytes);
            // Taken after each segment because arrivals and departures change the roster; the
            // maximum keeps the peak, not the final size.
            rosterSize = std::max(rosterSize, core.Users().size());
        }
        // Makes the sum count as used, so the compiler cannot drop the work behind it.
        benchmark::DoNotOptimize(view.Shown);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * capture.Bytes));
    // The total over all iterations, which kIsRate divides by the measured time; the "MB" and
    // "roster" counters below are plain values, not rates.
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * capture.Lines), benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(capture.Bytes) / (1 << 20);
    state.counters["roster"] = static_cast<double>(rosterSize);
}
BENCHMARK(BM_ClientSocketRead)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
