// SPDX-License-Identifier: GPL-2.0-or-later
#include "core_relay.h"

#include <QMetaObject>

#include <pthread.h>

#include <utility>

namespace ivok {

TCoreRelay::TCoreRelay(IView& window, IConnection& socket, QObject& context)
    : Window(window), Socket(socket), Context(&context), WindowThread(std::this_thread::get_id()) {}

// The reading thread uses the members below, so it is joined before they go; destroying a joinable
// std::thread would also end the program.
TCoreRelay::~TCoreRelay() {
    StopReading();
}

void TCoreRelay::StartReading() {
    if (!Reader.joinable()) {
        {
            // Cleared here so that reading can start again after an earlier StopReading.
            std::lock_guard lock(ReadMutex);
            Stopping = false;
        }
        Reader = std::thread([this] { ReadLoop(); });
    }
}

void TCoreRelay::StopReading() {
    if (!Reader.joinable()) {
        return;
    }
    {
        std::lock_guard lock(ReadMutex);
        Stopping = true;
    }
    ReadWaiting.notify_all();
    { std::lock_guard lock(BatchMutex); }
    // The reader tests Stopping while it holds BatchMutex. Taking that mutex once after setting
    // the flag means the reader has either seen the flag or is already waiting, so this wake-up is
    // not lost. AskMutex below is taken for the same reason.
    BatchesDone.notify_all();
    { std::lock_guard lock(AskMutex); }
    Answered.notify_all();
    // A window thread that holds the core while the reader waits for it would never let go.
    const int holds = Gate.ReleaseAll();
    Reader.join();
    Gate.TakeBack(holds);
}

// The work is queued even when the caller is on the window's thread, so it does not run inside the
// caller. Once the context object is gone the work is dropped.
void TCoreRelay::Post(std::function<void()> work) {
    if (Context) {
        QMetaObject::invokeMethod(Context.data(), std::move(work), Qt::QueuedConnection);
    }
}

// --- the reading thread ---

void TCoreRelay::ReadLoop() {
    // Named for the system's tools (top -H, perf).
    pthread_setname_np(pthread_self(), "ivok-reader");
    for (;;) {
        {
            std::unique_lock lock(ReadMutex);
            ReadWaiting.wait(lock, [this] { return Stopping || !Reads.empty(); });
            if (Stopping) {
                return;
            }
        }
        {
            // The window is not left too far behind: its batches are what memory holds.
            std::unique_lock lock(BatchMutex);
            BatchesDone.wait(lock, [this] {
                // Lock order: ReadMutex is taken inside BatchMutex here and inside AskMutex in
                // AskWindow. Code holding ReadMutex must not take either of them, or the two
                // threads can deadlock.
                std::lock_guard stop(ReadMutex);
                return Stopping || PublishedWeight < kAheadBytes;
            });
        }
        // Held until after Publish, so the window's thread cannot take the core between a read and
        // the handing over of its batch.
        TCoreGateHold hold(Gate);
        std::string bytes;
        bool roomMade = false;
        {
            // Taken inside the gate: the window's thread handles queued reads only inside it
            // too, so no read overtakes another.
            std::lock_guard lock(ReadMutex);
            // Tested again because StopReading may have set it while this thread waited for the
            // window or for the gate.
            if (Stopping) {
                return;
            }
            if (Reads.empty()) {
                // The window's thread may have emptied the queue in HandleQueuedReads, or a change
                // of connection cleared it, before the gate was got.
                continue;
            }
            bytes = std::move(Reads.front());
            Reads.pop_front();
            ReadBytes -= bytes.size();
            // Waits for the queue to fall to half, so the socket is not asked again for a few
            // bytes at a time. With full reads of kReadMax, four fill the queue and ReadMore is
            // posted when two are left.
            if (ReadStalled && ReadBytes <= kQueuedReadBytes / 2) {
                ReadStalled = false;
                roomMade = true;
            }
        }
        if (roomMade) {
            PostReadMore();
        }
        LogDropped();
        try {
            Core->Receive(bytes);
        } catch (...) {
            // An exception leaving the thread's function would end the program. Recorded as a
            // step, the error is shown after the view calls the core made before it threw.
            Record([this, error = std::current_exception()] {
                if (ShowError) {
                    ShowError(error);
                }
            });
        }
        Publish();
    }
}

void TCoreRelay::PostReadMore() {
    Post([this] {
        if (ReadMore) {
            ReadMore();
        }
    });
}

void TCoreRelay::Record(std::function<void()> call) {
    Current.Steps.push_back({false, Current.Calls.size()});
    Current.Calls.push_back(std::move(call));
}

void TCoreRelay::RecordLine(std::string_view text, int category, const TFontParam& look,
                            bool noDisplay, bool followEnd, bool insert) {
    Current.Steps.push_back({true, Current.Lines.size()});
    // Offsets stay valid when Text reallocates, where a view would not. Begin is the size before
    // the append: with 10 bytes in Text, a line of 5 gets Begin 10 and Length 5.
    Current.Lines.push_back({static_cast<std::uint32_t>(Current.Text.size()),
                             static_cast<std::uint32_t>(text.size()), category, look, noDisplay,
                             followEnd, insert});
    Current.Text.append(text);
}

void TCoreRelay::Publish() {
    if (Current.Empty()) {
        return;
    }
    bool post = false;
    {
        std::lock_guard lock(BatchMutex);
        // Weighed before the move empties the batch. Calls count 64 each, so a batch without text
        // still holds the reader back: 100 bytes of text and 2 calls weigh 228.
        PublishedWeight += Current.Weight();
        Published.push_back(std::move(Current));
        // One posted ApplyPending takes whatever is published by the time it runs, so a second is
        // not queued behind it.
        post = !ApplyPosted;
        ApplyPosted = true;
    }
    // A moved-from batch has unspecified contents; the next read's indexes and offsets must start
    // from empty lists.
    Current = TBatch();
    if (post) {
        Post([this] { ApplyPending(); });
    }
}

// --- the window's thread ---

void TCoreRelay::EnterFromWindow() {
    // The order matters. With the gate held the reader can publish nothing more, so ApplyPending
    // leaves the window up to date with the core, and LogDropped then passes on the lines dropped
    // on the way.
    Gate.Enter();
    ApplyPending();
    LogDropped();
}

void TCoreRelay::LeaveFromWindow() {
    Gate.Leave();
}

void TCoreRelay::ApplyPending() {
    // A view call made while a batch is being done may take the core (to tell it a fact): the
    // batches go on in order from the outer call.
    if (Applying) {
        // Whatever is handed over meanwhile is posted again by the outer call.
        std::lock_guard lock(BatchMutex);
        ApplyPosted = false;
        return;
    }
    std::deque<TBatch> batches;
    {
        std::lock_guard lock(BatchMutex);
        ApplyPosted = false;
        if (Published.empty()) {
            return;
        }
        // Taken out under the lock and done without it, so the reader can publish while a call
        // runs, even one that opens a dialog. The weight falls to 0 on taking, not on finishing,
        // which lets the reader go ahead at once.
        batches.swap(Published);
        PublishedWeight = 0;
    }
    BatchesDone.notify_all();
    struct TApplying {
        explicit TApplying(bool& flag) : Flag(flag) { Flag = true; }
        // Clears the flag also when a view call throws; left set, it would make later calls return
        // without doing their batches.
        ~TApplying() { Flag = false; }
        bool& Flag;
    } applying(Applying);
    const auto apply = [&] {
        for (const TBatch& batch : batches) {
            ApplyBatch(batch);
        }
    };
    if (ApplyFrame) {
        ApplyFrame(apply);
    } else {
        apply();
    }
    // Batches handed over while these were done (a message box open among them) are done
    // from a later event.
    bool post = false;
    {
        std::lock_guard lock(BatchMutex);
        // A posted ApplyPending that ran inside this one, from a dialog's loop, cleared
        // ApplyPosted without doing its batches. They are still in Published and get a new event
        // here.
        post = !Published.empty() && !ApplyPosted;
        ApplyPosted = ApplyPosted || post;
    }
    if (post) {
        Post([this] { ApplyPending(); });
    }
}

void TCoreRelay::ApplyBatch(const TBatch& batch) {
    for (const TBatch::TStep& step : batch.Steps) {
        if (!step.IsLine) {
            batch.Calls[step.Index]();
            continue;
        }
        const TBatch::TLine& line = batch.Lines[step.Index];
        const std::string_view text = std::string_view(batch.Text).substr(line.Begin, line.Length);
        // Dropped lines are set aside, not logged here, because a posted ApplyPending runs without
        // the gate and the reader may be using the core.
        KeepDropped(line.Insert ? Window.InsertAtEnd(text, line.Look)
                                : Window.AppendLine(text, line.Category, line.Look, line.NoDisplay,
                                                    line.FollowEnd));
    }
}

void TCoreRelay::KeepDropped(TDroppedLines dropped) {
    if (dropped.Empty()) {
        return;
    }
    std::lock_guard lock(DroppedMutex);
    Dropped.push_back(std::move(dropped));
}

// Calls into the core, so the caller must hold the gate. The list is swapped out first, and
// DroppedMutex is not held while the core logs.
void TCoreRelay::LogDropped() {
    std::vector<TDroppedLines> dropped;
    {
        std::lock_guard lock(DroppedMutex);
        dropped.swap(Dropped);
    }
    for (const TDroppedLines& lines : dropped) {
        Core->LogUpdate(lines);
    }
}

void TCoreRelay::TakeRead(std::string bytes) {
    if (bytes.empty()) {
        return;
    }
    const bool here = !Reading() || Gate.HeldHere();
    {
        std::lock_guard lock(ReadMutex);
        // A change of connection asked for by the reader has not reached the socket yet, so these
        // bytes belong to the old one. ConnectionChanging raises the count and clears the queue
        // under this same mutex, so no old read slips in after the clearing.
        if (ConnectionChanges.load() > 0) {
            return;
        }
        ReadBytes += bytes.size();
        Reads.push_back(std::move(bytes));
    }
    if (here) {
        HandleQueuedReads();
    } else {
        ReadWaiting.notify_one();
    }
}

std::size_t TCoreRelay::ReadRoom() {
    // This thread handles what it takes itself while it holds the core (a dialog's loop): the
    // reading thread, shut out meanwhile, would never make room.
    const bool here = !Reading() || Gate.HeldHere();
    std::lock_guard lock(ReadMutex);
    if (here) {
        // TakeRead will handle the bytes before it returns, so what is queued does not reduce the
        // room.
        return kQueuedReadBytes;
    }
    if (ReadBytes < kQueuedReadBytes) {
        return kQueuedReadBytes - ReadBytes;
    }
    // Whoever next brings the queue down, the reader or HandleQueuedReads, sees this and posts
    // ReadMore.
    ReadStalled = true;
    return 0;
}

void TCoreRelay::HandleQueuedReads() {
    // Waits for a read the reader is in the middle of. As the reader takes reads off the queue
    // inside the gate, those left here are the later ones and the order holds.
    TCoreUse core = Use();
    for (;;) {
        std::string bytes;
        {
            std::lock_guard lock(ReadMutex);
            if (Reads.empty()) {
                break;
            }
            bytes = std::move(Reads.front());
            Reads.pop_front();
            ReadBytes -= bytes.size();
        }
        // ReadMutex must be free here: the core may close or open the connection, which locks it
        // again in ConnectionChanging. An exception goes on to the caller, and reads still queued
        // stay queued.
        core->Receive(bytes);
    }
    // The socket was left waiting for room that is made now.
    bool stalled = false;
    {
        std::lock_guard lock(ReadMutex);
        stalled = std::exchange(ReadStalled, false);
    }
    if (stalled) {
        PostReadMore();
    }
}

void TCoreRelay::OnWindow(std::function<void()> call) {
    if (OnWindowThread()) {
        // Calls the reader recorded earlier come first, so the window sees them in the order the
        // core made them.
        ApplyPending();
        call();
    } else {
        Record(std::move(call));
    }
}

template <class T> T TCoreRelay::AskWindow(std::function<T()> ask, T otherwise) const {
    auto* self = const_cast<TCoreRelay*>(this);
    if (OnWindowThread()) {
        self->ApplyPending();
        return ask();
    }
    // Hands over what was recorded before the question; Use() in the posted work applies it, so
    // the window answers from an up-to-date state.
    self->Publish();
    struct TAnswer {
        bool Given = false;
        T Value;
    };
    // Shared with the posted work, which may run after this function has returned because of
    // Stopping.
    auto answer = std::make_shared<TAnswer>();
    answer->Value = otherwise;
    const int holds = Gate.ReleaseAll();
    self->Post([self, ask = std::move(ask), answer] {
        T value;
        {
            // The window's thread holds the core while it asks, so reads arriving in a dialog's
            // loop are handled there by TakeRead. The hold ends before the answer is given,
            // leaving the gate free for TakeBack.
            TCoreUse core = self->Use();
            value = ask();
        }
        {
            std::lock_guard lock(self->AskMutex);
            answer->Value = std::move(value);
            answer->Given = true;
        }
        self->Answered.notify_all();
    });
    {
        std::unique_lock lock(AskMutex);
        Answered.wait(lock, [&] {
            std::lock_guard stop(ReadMutex);
            return answer->Given || Stopping;
        });
    }
    Gate.TakeBack(holds);
    // What the window dropped while it answered goes to the log before the answer is used.
    self->LogDropped();
    std::lock_guard lock(AskMutex);
    // Still `otherwise` if StopReading ended the wait before an answer was given.
    return answer->Value;
}

// --- the views ---

TDroppedLines TCoreRelay::AppendLine(std::string_view text, int category, const TFontParam& look,
                                     bool noDisplay, bool followEnd) {
    if (OnWindowThread()) {
        ApplyPending();
        return Window.AppendLine(text, category, look, noDisplay, followEnd);
    }
    RecordLine(text, category, look, noDisplay, followEnd, false);
    // Nothing is known to be dropped yet: the lines the window drops when the batch is done come
    // back through KeepDropped and LogDropped.
    return {};
}

TDroppedLines TCoreRelay::InsertAtEnd(std::string_view text, const TFontParam& look) {
    if (OnWindowThread()) {
        ApplyPending();
        return Window.InsertAtEnd(text, look);
    }
    RecordLine(text, 0, look, false, false, true);
    return {};
}

void TCoreRelay::ClearText() {
    OnWindow([this] { Window.ClearText(); });
}

std::vector<std::string> TCoreRelay::ShownLines() const {
    // The answer includes lines appended earlier in the same read, since AskWindow has them
    // applied before it asks.
    return AskWindow<std::vector<std::string>>([this] { return Window.ShownLines(); }, {});
}

void TCoreRelay::SetTextBackground(TColor color) {
    OnWindow([this, color] { Window.SetTextBackground(color); });
}

void TCoreRelay::SetTextFont(const std::string& fontName) {
    // Captured by value, here and in the calls below, because a recorded call runs after the
    // caller's argument may be gone.
    OnWindow([this, fontName] { Window.SetTextFont(fontName); });
}

void TCoreRelay::FocusTextIn() {
    OnWindow([this] { Window.FocusTextIn(); });
}

void TCoreRelay::AwayAppend(const std::string& line) {
    OnWindow([this, line] { Window.AwayAppend(line); });
}

void TCoreRelay::SetAwayBackground(TColor color) {
    OnWindow([this, color] { Window.SetAwayBackground(color); });
}

void TCoreRelay::ShowUsers(const TUsersPane& pane) {
    OnWindow([this, pane] { Window.ShowUsers(pane); });
}

void TCoreRelay::SetCaption(const std::string& caption) {
    OnWindow([this, caption] { Window.SetCaption(caption); });
}

void TCoreRelay::SetStatusPanel(int panel, const std::string& text) {
    OnWindow([this, panel, text] { Window.SetStatusPanel(panel, text); });
}

void TCoreRelay::SetEnabled(TControl control, bool enabled) {
    OnWindow([this, control, enabled] { Window.SetEnabled(control, enabled); });
}

void TCoreRelay::BringToFront() {
    OnWindow([this] { Window.BringToFront(); });
}

void TCoreRelay::ResetSessionView() {
    OnWindow([this] { Window.ResetSessionView(); });
}

void TCoreRelay::BuildCommandButtons(const TStyleParam& style, bool enabled) {
    OnWindow([this, style, enabled] { Window.BuildCommandButtons(style, enabled); });
}

void TCoreRelay::EndProgram() {
    OnWindow([this] { Window.EndProgram(); });
}

void TCoreRelay::Beep() {
    OnWindow([this] { Window.Beep(); });
}

void TCoreRelay::FlashWindow() {
    OnWindow([this] { Window.FlashWindow(); });
}

void TCoreRelay::SoundCommand(const std::string& command) {
    OnWindow([this, command] { Window.SoundCommand(command); });
}

void TCoreRelay::QuietTimerStart(int delayMs) {
    OnWindow([this, delayMs] { Window.QuietTimerStart(delayMs); });
}

void TCoreRelay::QuietTimerStop() {
    OnWindow([this] { Window.QuietTimerStop(); });
}

void TCoreRelay::KeepAliveStop() {
    OnWindow([this] { Window.KeepAliveStop(); });
}

void TCoreRelay::KeepAliveStart(int periodMs) {
    OnWindow([this, periodMs] { Window.KeepAliveStart(periodMs); });
}

void TCoreRelay::KeepAliveResume() {
    OnWindow([this] { Window.KeepAliveResume(); });
}

TMsgResult TCoreRelay::ShowMessage(const TMessage& message) {
    // A reader stopped before the user answers gets Cancel.
    return AskWindow<TMsgResult>([this, message] { return Window.ShowMessage(message); },
                                 TMsgResult::Cancel);
}

std::optional<std::string> TCoreRelay::AskPassword(const std::string& caption) {
    return AskWindow<std::optional<std::string>>(
        [this, caption] { return Window.AskPassword(caption); }, std::nullopt);
}

std::optional<std::string> TCoreRelay::PickSession() {
    return AskWindow<std::optional<std::string>>([this] { return Window.PickSession(); },
                                                 std::nullopt);
}

std::optional<std::string> TCoreRelay::AskLogFile(const std::string& proposedName,
                                                  const std::string& folder) {
    return AskWindow<std::optional<std::string>>(
        [this, proposedName, folder] { return Window.AskLogFile(proposedName, folder); },
        std::nullopt);
}

// --- the connection ---

void TCoreRelay::ConnectionChanging() {
    // What was read belongs to the connection that ends: the socket drops the rest of it, and
    // what is read before the socket knows is dropped too.
    std::lock_guard lock(ReadMutex);
    // On the window's thread the socket call follows at once, so there is no gap to count.
    if (!OnWindowThread()) {
        ++ConnectionChanges;
    }
    Reads.clear();
    ReadBytes = 0;
}

void TCoreRelay::SetSecurity(bool tls, const std::string& trustedFingerprint) {
    // Goes the same way as Open, so security set before an Open reaches the socket before it.
    OnWindow([this, tls, trustedFingerprint] { Socket.SetSecurity(tls, trustedFingerprint); });
}

void TCoreRelay::Open(const std::string& host, std::uint16_t port) {
    ConnectionChanging();
    // Set now, since on the reading thread the socket itself changes only when the batch is done,
    // and IsOpen must already answer for the new state.
    OpenAsCoreSees = true;
    // Decided here, not in the call, which runs on the window's thread either way.
    const bool counted = !OnWindowThread();
    OnWindow([this, host, port, counted] {
        Socket.Open(host, port);
        // A Close and an Open in one read count to 2. The Close brings it to 1 and reading stays
        // off; the Open brings it to 0 and reading resumes on the new connection.
        if (counted && --ConnectionChanges == 0 && ReadMore) {
            ReadMore();
        }
    });
}

void TCoreRelay::Close() {
    ConnectionChanging();
    OpenAsCoreSees = false;
    const bool counted = !OnWindowThread();
    OnWindow([this, counted] {
        Socket.Close();
        // Closing alone also brings the count back to 0, so bytes are no longer turned away in
        // TakeRead.
        if (counted && --ConnectionChanges == 0 && ReadMore) {
            ReadMore();
        }
    });
}

bool TCoreRelay::IsOpen() const {
    if (OnWindowThread()) {
        return Socket.IsOpen();
    }
    // The reading thread does not touch the socket; it goes by its own last Open or Close, which
    // may not have been carried out yet.
    return OpenAsCoreSees;
}

void TCoreRelay::Send(std::string_view bytes) {
    if (OnWindowThread()) {
        // Sends recorded by the reader leave before this one.
        ApplyPending();
        Socket.Send(bytes);
        return;
    }
    // The view may not outlive the read, so the bytes are copied.
    Record([this, copy = std::string(bytes)] { Socket.Send(copy); });
}

} // namespace ivok
