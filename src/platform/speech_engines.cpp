// SPDX-License-Identifier: GPL-2.0-or-later
// The engines behind TSpeaker: Qt's text to speech (from the sound and speech module), the
// speech-dispatcher command line, or none.
#include "speech.h"

#include "media_loader.h"

#include <QProcess>
#include <QStandardPaths>

namespace ivok {
namespace {

// Qt's text to speech, through the sound and speech module.
class TQtSpeechEngine : public TSpeechEngine {
public:
    // Null when the module has no voice for this system.
    static std::unique_ptr<TQtSpeechEngine> Make(const TMediaModule& module) {
        auto engine = std::unique_ptr<TQtSpeechEngine>(new TQtSpeechEngine);
        engine->Voice.reset(module.MakeVoice([raw = engine.get()] { emit raw->Finished(); }));
        if (engine->Voice == nullptr) {
            return nullptr;
        }
        return engine;
    }
    bool Usable() const override { return Voice->Usable(); }
    void Speak(const QString& text) override { Voice->Say(text); }
    void Stop() override { Voice->Stop(); }

private:
    TQtSpeechEngine() = default;
    std::unique_ptr<IModuleVoice> Voice;
};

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
    if (const TMediaModule* module = MediaModule()) {
        if (auto engine = TQtSpeechEngine::Make(*module)) {
            return engine;
        }
    }
    const QString spdSay = QStandardPaths::findExecutable(QStringLiteral("spd-say"));
    if (!spdSay.isEmpty()) {
        return std::make_unique<TSpdSayEngine>(spdSay);
    }
    return std::make_unique<TNoSpeechEngine>();
}

} // namespace ivok
