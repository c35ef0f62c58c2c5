// SPDX-License-Identifier: GPL-2.0-or-later
// Speaking for the user: a small engine interface (one utterance at a time) and the queue in
// front of it. The program's windows talk to TSpeaker only, so tests give it an engine of
// their own and run without any speech software.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ivok {

class TSpeechEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False when nothing on this system can speak (the speaker then says nothing).
    virtual bool Usable() const = 0;
    // Starts one utterance; Finished follows when it has been spoken or stopped.
    virtual void Speak(const QString& text) = 0;
    virtual void Stop() = 0;

signals:
    void Finished();
};

// The system's engine: Qt's text to speech where it has a voice, else the speech-dispatcher
// command line (spd-say), else one that is not usable.
std::unique_ptr<TSpeechEngine> MakeSystemSpeechEngine();

class TSpeaker : public QObject {
    Q_OBJECT
public:
    explicit TSpeaker(std::unique_ptr<TSpeechEngine> engine, QObject* parent = nullptr);
    ~TSpeaker() override;

    bool Usable() const { return Engine->Usable(); }
    // Queued after what is being said.
    void Say(const QString& text);
    // Drops everything queued and being said, then says this.
    void SayNow(const QString& text);
    // Silence: the utterance being said and every queued one are dropped.
    void Stop();
    // Utterances queued or being spoken.
    int Waiting() const;
    // Every utterance handed to the engine, oldest first (what was said, for the note and tests).
    const QStringList& Spoken() const { return History; }

    // Called when an utterance has ended and the queue has room again.
    std::function<void()> OnRoom;

private:
    void SpeakNext();

    std::unique_ptr<TSpeechEngine> Engine;
    QStringList Queue;
    QStringList History;
    bool Speaking = false;
};

} // namespace ivok
