// SPDX-License-Identifier: GPL-2.0-or-later
// TCoreRelay: runs the client core's handling of received text on a reading thread of its own,
// so that the window's thread only lays out, paints and takes keys.
//
// The core talks to the relay as its views and its connection. On the window's thread the relay
// passes each call straight on. On the reading thread it writes the calls down in order and
// hands them to the window's thread after each read (the lines dropped to make room come back
// to the core's log from there); a question only the window can answer (a dialog, the lines
// shown) waits for the window's thread, the core let go meanwhile as a dialog's loop lets it.
// One core, one holder at a time (TCoreGate): the window's thread takes the core through
// Use(), which first brings the window up to date with what the reading thread did.
#pragma once

#include "client_core.h"
#include "core_gate.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ivok {

class TCoreRelay;

// The core, held for the lifetime of this object.
template <class TCore> class TCoreUseOf {
public:
    TCoreUseOf(TCoreRelay& relay, TCore& core);
    ~TCoreUseOf();
    TCoreUseOf(const TCoreUseOf&) = delete;
    TCoreUseOf& operator=(const TCoreUseOf&) = delete;
    TCore* operator->() const { return &Core; }
    TCore& operator*() const { return Core; }

private:
    TCoreRelay& Relay;
    TCore& Core;
};
using TCoreUse = TCoreUseOf<ClientCore>;
using TConstCoreUse = TCoreUseOf<const ClientCore>;

class TCoreRelay : public IView, public IConnection {
public:
    // What the window's thread takes ahead of the reading thread, in bytes; past it the bytes
    // wait in the socket.
    static constexpr std::size_t kQueuedReadBytes = 4 * kReadMax;
    // What the reading thread has the window do ahead of it, in bytes of text; past it the
    // reading thread waits for the window. A key that needs the core first has the window do
    // all of it (about a millisecond's work at most).
    static constexpr std::size_t kAheadBytes = 64 * 1024;

    // `window` and `socket` are used on the thread that makes the relay; `context` runs what
    // is handed to that thread.
    TCoreRelay(IView& window, IConnection& socket, QObject& context);
    ~TCoreRelay() override;
    TCoreRelay(const TCoreRelay&) = delete;
    TCoreRelay& operator=(const TCoreRelay&) = delete;

    void Attach(ClientCore& core) { Core = &core; }
    // From now on reads are handled on the reading thread.
    void StartReading();
    // Ends the reading thread; a question it waits on is answered with nothing.
    void StopReading();
    bool Reading() const { return Reader.joinable(); }

    // --- the window's thread ---
    TCoreUse Use() { return TCoreUse(*this, *Core); }
    TConstCoreUse Use() const { return TConstCoreUse(const_cast<TCoreRelay&>(*this), *Core); }
    void EnterFromWindow();
    void LeaveFromWindow();
    // Bytes read from the socket, at most kReadMax: handled after the ones before them, on the
    // reading thread, or at once on this thread when it holds the core (a dialog's loop) or no
    // reading thread runs.
    void TakeRead(std::string bytes);
    // Room for more bytes now. When there is none, ReadMore runs once room is made.
    std::size_t ReadRoom();
    // Whether the bytes read now belong to the connection the core knows: not while an open or
    // a close the core asked for is still on its way to the socket.
    bool ConnectionSettled() const { return ConnectionChanges.load() == 0; }
    // Everything taken so far is handled before what follows (a disconnection, an error).
    void HandleQueuedReads();
    // Has the window do at once what the reading thread asked of it so far.
    void ApplyPending();
    // Runs `call` on the window's thread, in order with what the core had the views do.
    void OnWindow(std::function<void()> call);

    // Wraps what the window is handed (one edit block of the text window, errors shown).
    std::function<void(const std::function<void()>&)> ApplyFrame;
    // An error the core threw on the reading thread, on the window's thread.
    std::function<void(std::exception_ptr)> ShowError;
    // Room was made after a read found none.
    std::function<void()> ReadMore;

    // --- ITextView ---
    TDroppedLines AppendLine(std::string_view text, int category, const TFontParam& look,
                             bool noDisplay, bool followEnd) override;
    TDroppedLines InsertAtEnd(std::string_view text, const TFontParam& look) override;
    void ClearText() override;
    std::vector<std::string> ShownLines() const override;
    void SetTextBackground(TColor color) override;
    void SetTextFont(const std::string& fontName) override;
    void FocusTextIn() override;
    void AwayAppend(const std::string& line) override;
    void SetAwayBackground(TColor color) override;
    // --- IUsersView ---
    void ShowUsers(const TUsersPane& pane) override;
    // --- IStatusView ---
    void SetCaption(const std::string& caption) override;
    void SetStatusPanel(int panel, const std::string& text) override;
    void SetEnabled(TControl control, bool enabled) override;
    void BringToFront() override;
    void ResetSessionView() override;
    void BuildCommandButtons(const TStyleParam& style, bool enabled) override;
    void EndProgram() override;
    void Beep() override;
    void FlashWindow() override;
    void SoundCommand(const std::string& command) override;
    void QuietTimerStart(int delayMs) override;
    void QuietTimerStop() override;
    void KeepAliveStop() override;
    void KeepAliveStart(int periodMs) override;
    void KeepAliveResume() override;
    // --- IPromptView ---
    TMsgResult ShowMessage(const TMessage& message) override;
    std::optional<std::string> AskPassword(const std::string& caption) override;
    std::optional<std::string> PickSession() override;
    std::optional<std::string> AskLogFile(const std::string& proposedName,
                                          const std::string& folder) override;
    // --- IConnection ---
    void SetSecurity(bool tls, const std::string& trustedFingerprint) override;
    void Open(const std::string& host, std::uint16_t port) override;
    void Close() override;
    bool IsOpen() const override;
    void Send(std::string_view bytes) override;

private:
    // What the reading thread had the views do during one read, in order.
    struct TBatch {
        struct TLine {
            std::uint32_t Begin = 0; // in Text
            std::uint32_t Length = 0;
            int Category = 0;
            TFontParam Look;
            bool NoDisplay = false;
            bool FollowEnd = false;
            bool Insert = false; // InsertAtEnd, not AppendLine
        };
        struct TStep {
            bool IsLine = true;
            std::size_t Index = 0; // in Lines or Calls
        };
        std::string Text;
        std::vector<TLine> Lines;
        std::vector<std::function<void()>> Calls;
        std::vector<TStep> Steps;
        bool Empty() const { return Steps.empty(); }
        std::size_t Weight() const { return Text.size() + 64 * Calls.size(); }
    };

    bool OnWindowThread() const { return std::this_thread::get_id() == WindowThread; }
    void Post(std::function<void()> work);
    // Has the window's thread read the socket again (room was made).
    void PostReadMore();
    void Record(std::function<void()> call);
    void RecordLine(std::string_view text, int category, const TFontParam& look, bool noDisplay,
                    bool followEnd, bool insert);
    void Publish();
    void ApplyBatch(const TBatch& batch);
    void KeepDropped(TDroppedLines dropped);
    void LogDropped();
    void ConnectionChanging();
    void ReadLoop();
    // Asks the window's thread and waits, the core let go meanwhile.
    template <class T> T AskWindow(std::function<T()> ask, T otherwise) const;

    IView& Window;
    IConnection& Socket;
    QPointer<QObject> Context;
    std::thread::id WindowThread;
    ClientCore* Core = nullptr;
    mutable TCoreGate Gate;

    // Reads taken and not handled yet.
    mutable std::mutex ReadMutex;
    std::condition_variable ReadWaiting;
    std::deque<std::string> Reads;
    std::size_t ReadBytes = 0;
    bool ReadStalled = false;
    bool Stopping = false;

    // The reading thread's batch being written (only the core's holder touches it), and the
    // ones handed over and not done yet.
    TBatch Current;
    mutable std::mutex BatchMutex;
    std::condition_variable BatchesDone;
    std::deque<TBatch> Published;
    std::size_t PublishedWeight = 0;
    bool ApplyPosted = false;
    bool Applying = false; // the window's thread, inside ApplyPending

    // Lines the window dropped while doing a batch, for the core's log.
    std::mutex DroppedMutex;
    std::vector<TDroppedLines> Dropped;

    // The core's view of the socket: open or not, as of the calls it made.
    bool OpenAsCoreSees = false;
    std::atomic<int> ConnectionChanges{0};

    // Answers from the window's thread.
    mutable std::mutex AskMutex;
    mutable std::condition_variable Answered;

    std::thread Reader;
};

template <class TCore>
TCoreUseOf<TCore>::TCoreUseOf(TCoreRelay& relay, TCore& core) : Relay(relay), Core(core) {
    Relay.EnterFromWindow();
}

template <class TCore> TCoreUseOf<TCore>::~TCoreUseOf() {
    Relay.LeaveFromWindow();
}

} // namespace ivok
