// SPDX-License-Identifier: GPL-2.0-or-later
// The engines behind TSpeaker: Qt's text to speech, the speech-dispatcher command line, or
// none.
#include "speech.h"

#include <QProcess>
#include <QStandardPaths>

#ifdef IVOK_HAVE_TEXTTOSPEECH
#include <QTextToSpeech>
#endif

namespace ivok {
namespace {

#ifdef IVOK_HAVE_TEXTTOSPEECH
class TQtSpeechEngine : public TSpeechEngine {
public:
    TQtSpeechEngine() : Voice(new QTextToSpeech(this)) {
        connect(Voice, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
            const bool ended = state == QTextToSpeech::Ready || state == QTextToSpeech::Error;
            if (ended && Talking) {
                Talking = false;
                emit Finished();
            }
        });
    }
    bool Usable() const override { return Voice->state() != QTextToSpeech::Error; }
    void Speak(const QString& text) override {
        Talking = true;
        Voice->say(text);
    }
    void Stop() override {
        // Stopped on purpose: the end that follows is not an utterance finished.
        Talking = false;
        Voice->stop();
    }

private:
    QTextToSpeech* Voice;
    bool Talking = false;
};
#endif

// spd-say, waiting until each text is spoken; the text follows "--" so that it is never read
// as an option.
class TSpdSayEngine : public TSpeechEngine {
public:
    explicit TSpdSayEngine(QString program) : Program(std::move(program)) {}
    ~TSpdSayEngine() override { Stop(); }
    bool Usable() const override { return true; }
    void Speak(const QString& text) override {
        Stop();
        Current = new QProcess(this);
        connect(Current, &QProcess::finished, this, [this, process = Current] {
            process->deleteLater();
            if (process == Current) {
                Current = nullptr;
                emit Finished();
            }
        });
        Current->start(Program, {QStringLiteral("-w"), QStringLiteral("--"), text});
    }
    void Stop() override {
        if (Current == nullptr) {
            return;
        }
        QProcess* process = std::exchange(Current, nullptr);
        process->kill();
        process->waitForFinished(1000);
        QProcess::execute(Program, {QStringLiteral("-C")});
    }

private:
    QString Program;
    QProcess* Current = nullptr;
};

class TNoSpeechEngine : public TSpeechEngine {
public:
    bool Usable() const override { return false; }
    void Speak(const QString& /*text*/) override { emit Finished(); }
    void Stop() override {}
};

} // namespace

std::unique_ptr<TSpeechEngine> MakeSystemSpeechEngine() {
#ifdef IVOK_HAVE_TEXTTOSPEECH
    if (!QTextToSpeech::availableEngines().isEmpty()) {
        auto engine = std::make_unique<TQtSpeechEngine>();
        if (engine->Usable()) {
            return engine;
        }
    }
#endif
    const QString spdSay = QStandardPaths::findExecutable(QStringLiteral("spd-say"));
    if (!spdSay.isEmpty()) {
        return std::make_unique<TSpdSayEngine>(spdSay);
    }
    return std::make_unique<TNoSpeechEngine>();
}

} // namespace ivok
