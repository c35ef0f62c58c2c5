// The sound output over Qt Multimedia: one QSoundEffect for the notification file.
#pragma once

#include "sound_commands.h"

#include <QObject>
#include <QUrl>
#include <memory>

class QSoundEffect;

namespace ivok {

class TQtSoundOutput : public ISoundOutput {
public:
    TQtSoundOutput();
    ~TQtSoundOutput() override;

    bool Load(const std::string& cp1252Path) override;
    void PlayFromStart() override;
    void Stop() override;
    void Unload() override;

    QUrl Source() const; // the loaded file, empty when none

private:
    QSoundEffect& Effect();
    std::unique_ptr<QSoundEffect> Sound; // made on first use: it opens the audio backend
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
