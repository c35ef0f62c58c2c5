// SPDX-License-Identifier: GPL-2.0-or-later
// The face of the sound and speech module. Playing a wav and speaking need Qt Multimedia and Qt
// Text to Speech, which map a dozen libraries (the sound server's client, the decoders) most
// sessions never use; they live in a module of their own, ivok-media.so, loaded at the first
// sound or utterance. The program and the module share only this header: plain interfaces over
// Qt Core types, so neither needs a symbol of the other beside the one entry point.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace ivok {

// A wav file played through the audio backend.
class IModuleSound {
public:
    virtual ~IModuleSound() = default;
    virtual void SetSource(const QUrl& file) = 0;
    virtual void Play() = 0; // from the start
    virtual void Stop() = 0;
    virtual bool Failed() const = 0; // the file did not decode
};

// One utterance at a time.
class IModuleVoice {
public:
    virtual ~IModuleVoice() = default;
    virtual bool Usable() const = 0;
    virtual void Say(const QString& text) = 0;
    virtual void Stop() = 0;
};

struct TMediaModule {
    int Version; // kMediaModuleVersion of the module's build
    bool (*HasAudioOutput)();
    // The sound calls failed() when its file turns out not to decode.
    IModuleSound* (*MakeSound)(std::function<void()> failed);
    // Null when this system has no speech engine for Qt; the voice calls ended() when an
    // utterance has been spoken or given up.
    IModuleVoice* (*MakeVoice)(std::function<void()> ended);
};

// Changes whenever TMediaModule or the interfaces above change: a module of another build is
// refused rather than called wrongly.
inline constexpr int kMediaModuleVersion = 1;

inline constexpr char kMediaModuleEntry[] = "ivok_media_module";
using TMediaModuleEntry = const TMediaModule* (*)();

} // namespace ivok
