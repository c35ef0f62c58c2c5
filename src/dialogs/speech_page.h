// SPDX-License-Identifier: GPL-2.0-or-later
// The options dialog's Speech page: which incoming lines IVOK speaks for itself, and whether
// only while its window is not the active one. It reads the [Speech] section each time the
// dialog is shown and writes it when the dialog closes with Ok.
#pragma once

#include "settings.h"
#include "speech_settings.h"

#include <QWidget>

class QComboBox;

namespace ivok {

class TSpeechPage : public QWidget {
    Q_OBJECT
public:
    // `parent` is inside the options dialog: its showing and its Ok are followed from here.
    TSpeechPage(TSettings settings, QWidget* parent);

    void Fill(const TSpeechParam& param);
    TSpeechParam Taken() const;
    // From and to the settings file.
    void Load();
    void Save() const;

    QComboBox* SpeakLines =
        nullptr; // "SpeakLines": Never / Tells and lines that name me / All lines
    QComboBox* SpeakWhen = nullptr; // "SpeakWhen": only while not active / always

private:
    TSettings SettingsFile;
};

} // namespace ivok
