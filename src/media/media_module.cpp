// SPDX-License-Identifier: GPL-2.0-or-later
// The sound and speech module: Qt Multimedia's sound effect and Qt's text to speech behind the
// plain interfaces of media_module.h. The program loads it at the first sound or utterance.
#include "media_module.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <memory>

#ifdef IVOK_HAVE_TEXTTOSPEECH
#include <QTextToSpeech>
#endif

namespace ivok {
namespace {

// Puts a Qt sound effect and a Qt speech engine behind plain interfaces and hands out the
// functions that make them in one constant table, reached through a single C entry point. Each
// wrapper listens to its Qt object's state signal and turns it into one callback: the file failed,
// or the utterance ended. The objects are made on the heap and belong to the caller, who deletes
// them through the interface.
class TModuleSound final : public IModuleSound {
public:
    explicit TModuleSound(std::function<void()> failed) {
        QObject::connect(&Effect, &QSoundEffect::statusChanged, &Effect,
                         [this, failed = std::move(failed)] {
                             // The signal also fires for loading and ready, so the status is read
                             // again and only an error is passed on.
                             if (Effect.status() == QSoundEffect::Error && failed) {
                                 failed();
                             }
                         });
    }
    void SetSource(const QUrl& file) override { Effect.setSource(file); }
    void Play() override {
        // Ends a play still under way, so that a sound asked for twice in quick succession starts
        // over.
        Effect.stop();
        Effect.play();
    }
    void Stop() override { Effect.stop(); }
    bool Failed() const override { return Effect.status() == QSoundEffect::Error; }

private:
    QSoundEffect Effect;
};

#ifdef IVOK_HAVE_TEXTTOSPEECH
// Talking marks an utterance whose end is still owed to the caller. The engine can also report
// Ready or Error with nothing being spoken, and those changes must not call ended().
class TModuleVoice final : public IModuleVoice {
public:
    explicit TModuleVoice(std::function<void()> ended) {
        QObject::connect(&Voice, &QTextToSpeech::stateChanged, &Voice,
                         [this, ended = std::move(ended)](QTextToSpeech::State state) {
                             const bool over =
                                 state == QTextToSpeech::Ready || state == QTextToSpeech::Error;
                             if (over && Talking) {
                                 // Cleared before the callback, so that ended() may call Say() for
                                 // the next text without its fresh mark being wiped afterwards.
                                 Talking = false;
                                 if (ended) {
                                     ended();
                                 }
                             }
                         });
    }
    bool Usable() const override { return Voice.state() != QTextToSpeech::Error; }
    void Say(const QString& text) override {
        // Set before the engine is asked, since a state change during say() would otherwise pass
        // unnoticed.
        Talking = true;
        Voice.say(text);
    }
    void Stop() override {
        // Stopped on purpose: the end that follows is not an utterance finished.
        Talking = false;
        Voice.stop();
    }

private:
    QTextToSpeech Voice;
    bool Talking = false;
};
#endif

bool HasAudioOutput() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

IModuleSound* MakeSound(std::function<void()> failed) {
    return new TModuleSound(std::move(failed));
}

IModuleVoice* MakeVoice([[maybe_unused]] std::function<void()> ended) {
#ifdef IVOK_HAVE_TEXTTOSPEECH
    if (QTextToSpeech::availableEngines().isEmpty()) {
        return nullptr;
    }
    auto voice = std::make_unique<TModuleVoice>(std::move(ended));
    // An engine can be listed and still fail to start. The unique_ptr then destroys the voice and
    // the caller gets null; otherwise release() hands over ownership.
    return voice->Usable() ? voice.release() : nullptr;
#else
    return nullptr;
#endif
}

// The values fill TMediaModule by position, so their order must follow the fields in the header.
constexpr TMediaModule kModule{kMediaModuleVersion, HasAudioOutput, MakeSound, MakeVoice};

} // namespace
} // namespace ivok

// C linkage keeps the name unmangled, so it must stay equal to kMediaModuleEntry; default
// visibility keeps it exported even when the rest of the module is hidden.
extern "C" __attribute__((visibility("default"))) const ivok::TMediaModule* ivok_media_module() {
    return &ivok::kModule;
}
