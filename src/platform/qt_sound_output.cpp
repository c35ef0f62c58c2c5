// SPDX-License-Identifier: GPL-2.0-or-later
#include "qt_sound_output.h"

#include "media_loader.h"
#include "widget_text.h"

#include <QApplication>
#include <QFileInfo>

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
        Sound->SetSource(File);
    }
    return true;
}

void TQtSoundOutput::PlayFromStart() {
    if (File.isEmpty()) {
        return;
    }
    // Without the module, or without an audio output, the effect would play to nothing: the user
    // would hear no bell at all.
    const TMediaModule* module = MediaModule();
    if (module == nullptr || !module->HasAudioOutput()) {
        RingInstead();
        return;
    }
    if (!Sound) {
        // A file that fails to decode is known only once the effect has tried it.
        Sound.reset(module->MakeSound([this] { RingInstead(); }));
        Sound->SetSource(File);
    }
    if (Sound->Failed()) {
        RingInstead();
        return;
    }
    Sound->Play();
}

void TQtSoundOutput::RingInstead() const {
    if (FallbackBell) {
        FallbackBell();
    }
}

void TQtSoundOutput::Stop() {
    if (Sound) {
        Sound->Stop();
    }
}

void TQtSoundOutput::Unload() {
    File.clear();
    if (Sound) {
        Sound->SetSource(QUrl());
    }
}

QUrl TQtSoundOutput::Source() const {
    return File;
}

} // namespace ivok
