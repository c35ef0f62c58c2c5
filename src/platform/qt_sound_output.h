// SPDX-License-Identifier: GPL-2.0-or-later
// The sound output over Qt Multimedia: one sound effect for the notification file, made by the
// sound and speech module. Loading only checks the file; the module, and the effect, which opens
// the audio backend and decodes the file, come with the first play, so start-up does not wait for
// the sound system. Without the module a play rings the bell.
#pragma once

#include "sound_commands.h"

#include <QUrl>
#include <functional>
#include <memory>

namespace ivok {

class IModuleSound;

class TQtSoundOutput : public ISoundOutput {
public:
    TQtSoundOutput();
    ~TQtSoundOutput() override;

    bool Load(const std::string& cp1252Path) override;
    void PlayFromStart() override;
    void Stop() override;
    void Unload() override;

    QUrl Source() const; // the loaded file, empty when none
    // What rings instead of a wav that cannot be played (no audio output, a file that does not
    // decode): the system bell unless a test sets another.
    void SetFallbackBell(std::function<void()> bell) { FallbackBell = std::move(bell); }

private:
    void RingInstead() const;

    QUrl File;                           // the loaded file, checked when it was loaded
    std::unique_ptr<IModuleSound> Sound; // made by the first play: it opens the audio backend
    std::function<void()> FallbackBell;
};

// The program's sound: the interpreter and its Qt output together.
class TNotificationSound {
public:
    TNotificationSound() : Commands(Output) {}
    bool Send(std::string_view command) { return Commands.Send(command); }
    const TSoundCommands& State() const { return Commands; }

private:
    TQtSoundOutput Output;
    TSoundCommands Commands;
};

} // namespace ivok
