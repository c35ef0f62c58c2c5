#include "qt_sound_output.h"

#include "cp1252.h"

#include <QFileInfo>
#include <QSoundEffect>

namespace ivok {

TQtSoundOutput::TQtSoundOutput() = default;
TQtSoundOutput::~TQtSoundOutput() = default;

QSoundEffect& TQtSoundOutput::Effect() {
    if (!Sound) {
        Sound = std::make_unique<QSoundEffect>();
    }
    return *Sound;
}

bool TQtSoundOutput::Load(const std::string& cp1252Path) {
    const QString path = QString::fromStdString(Cp1252ToUtf8(cp1252Path));
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || !file.isReadable()) {
        return false;
    }
    Effect().setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    return true;
}

void TQtSoundOutput::PlayFromStart() {
    QSoundEffect& sound = Effect();
    sound.stop();
    sound.play();
}

void TQtSoundOutput::Stop() {
    if (Sound) {
        Sound->stop();
    }
}

void TQtSoundOutput::Unload() {
    if (Sound) {
        Sound->setSource(QUrl());
    }
}

QUrl TQtSoundOutput::Source() const {
    return Sound ? Sound->source() : QUrl();
}

} // namespace ivok
