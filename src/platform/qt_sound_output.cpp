// SPDX-License-Identifier: GPL-2.0-or-later
#include "qt_sound_output.h"

#include "widget_text.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>

namespace ivok {

TQtSoundOutput::TQtSoundOutput() : FallbackBell([] { QApplication::beep(); }) {}
TQtSoundOutput::~TQtSoundOutput() = default;

bool TQtSoundOutput::Load(const std::string& cp1252Path) {
    const QString path = ToQString(cp1252Path);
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
    // Without an audio output the effect would play to nothing: the user hears no bell at all.
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        RingInstead();
        return;
    }
    if (!Sound) {
        Sound = std::make_unique<QSoundEffect>();
        // A file that fails to decode is known only once the effect has tried it.
        QObject::connect(Sound.get(), &QSoundEffect::statusChanged, Sound.get(), [this] {
            if (Sound->status() == QSoundEffect::Error) {
                RingInstead();
            }
        });
        Sound->setSource(File);
    }
    if (Sound->status() == QSoundEffect::Error) {
        RingInstead();
        return;
    }
    Sound->stop();
    Sound->play();
}

void TQtSoundOutput::RingInstead() const {
    if (FallbackBell) {
        FallbackBell();
    }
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
