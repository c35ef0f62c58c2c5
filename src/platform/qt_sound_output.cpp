// SPDX-License-Identifier: GPL-2.0-or-later
#include "qt_sound_output.h"

#include "cp1252.h"

#include <QFileInfo>
#include <QSoundEffect>

namespace ivok {

TQtSoundOutput::TQtSoundOutput() = default;
TQtSoundOutput::~TQtSoundOutput() = default;

bool TQtSoundOutput::Load(const std::string& cp1252Path) {
    const QString path = QString::fromStdString(Cp1252ToUtf8(cp1252Path));
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || !file.isReadable()) {
        return false;
    }
    File = QUrl::fromLocalFile(file.absoluteFilePath());
    if (Sound) {
        Sound->setSource(File);
    }
    return true;
}

void TQtSoundOutput::PlayFromStart() {
    if (File.isEmpty()) {
        return;
    }
    if (!Sound) {
        Sound = std::make_unique<QSoundEffect>();
        Sound->setSource(File);
    }
    Sound->stop();
    Sound->play();
}

void TQtSoundOutput::Stop() {
    if (Sound) {
        Sound->stop();
    }
}

void TQtSoundOutput::Unload() {
    File.clear();
    if (Sound) {
        Sound->setSource(QUrl());
    }
}

QUrl TQtSoundOutput::Source() const {
    return File;
}

} // namespace ivok
