// SPDX-License-Identifier: GPL-2.0-or-later
#include "speech.h"

#include <utility>

namespace ivok {
namespace {

// What the history keeps: enough to see what was said lately, never a growing heap.
constexpr qsizetype kHistoryKept = 64;

} // namespace

TSpeaker::TSpeaker(std::unique_ptr<TSpeechEngine> engine, QObject* parent)
    : QObject(parent), Engine(std::move(engine)) {
    connect(Engine.get(), &TSpeechEngine::Finished, this, [this] {
        // Speaking must be cleared first, because SpeakNext returns at once while it is set.
        // OnRoom runs last, so it sees the queue already moved on.
        Speaking = false;
        SpeakNext();
        if (OnRoom) {
            OnRoom();
        }
    });
}

TSpeaker::~TSpeaker() {
    // The engine is a member and outlives this body, so the link is cut here, lest a late Finished
    // run the handler on a half-destroyed speaker.
    OnRoom = nullptr;
    disconnect(Engine.get(), nullptr, this, nullptr);
}

void TSpeaker::Say(const QString& text) {
    if (!Engine->Usable() || text.trimmed().isEmpty()) {
        return;
    }
    Queue << text;
    if (!Speaking) {
        SpeakNext();
    }
}

void TSpeaker::SayNow(const QString& text) {
    Stop();
    Say(text);
}

void TSpeaker::Stop() {
    Queue.clear();
    if (Speaking) {
        Speaking = false;
        // Its Finished finds nothing queued.
        Engine->Stop();
    }
}

int TSpeaker::Waiting() const {
    // Two queued texts and one being spoken give 3.
    return static_cast<int>(Queue.size()) + (Speaking ? 1 : 0);
}

void TSpeaker::SpeakNext() {
    if (Speaking || Queue.isEmpty()) {
        return;
    }
    // Set before Speak, so that a Finished emitted from inside that call finds the state already
    // right.
    Speaking = true;
    const QString text = Queue.takeFirst();
    History << text;
    // One text is added at a time, so dropping the oldest one is enough to hold the limit.
    if (History.size() > kHistoryKept) {
        History.removeFirst();
    }
    Engine->Speak(text);
}

} // namespace ivok
