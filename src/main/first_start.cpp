// SPDX-License-Identifier: GPL-2.0-or-later
#include "first_start.h"

#include "ini_file.h"
#include "ivok.h"
#include "options.h"
#include "options_bridge.h"
#include "settings.h"

#include <QFileInfo>
#include <algorithm>

namespace ivok {

namespace {

void RunFirstSession(TFormIVOK& window, TFormOptions& dialog) {
    // A file without sessions lists one nameless item: not a session to offer.
    if (const auto& sessions = window.Core()->MainParam().Configurations) {
        std::erase(*sessions, std::string());
    }
    dialog.OpenOnNewSession();
    window.ShowOptions();
    window.FormResize();
    const TMainParam taken = window.Core()->MainParam();
    if (dialog.result() != mrOk || !taken.Autorun || taken.DefaultConfiguration.size() <= 2) {
        return;
    }
    window.StartSession(taken.DefaultConfiguration);
}

} // namespace

bool IsFirstStart(const std::string& programDirectory) {
    return !QFileInfo::exists(QString::fromStdString(programDirectory) + QLatin1Char('/') +
                              QLatin1String(kSettingsFileName));
}

void WriteFirstStartSettings(const std::string& programDirectory) {
    TSettings settings;
    settings.OpenSettings(programDirectory);
    // One replacement of the file, synced once, rather than one per record: the window waits on it.
    IniBatch batch(settings.File_());
    TStyleParam style;
    settings.ReadStyleParam(style, kDefaultStyle); // the defaults: the section does not exist
    settings.WriteStyleParam(kDefaultStyle, style);
    settings.WriteButtonStyles(kDefaultStyle, style);
    TMainParam main;
    settings.ReadMainParam(main);
    *main.Styles = {kDefaultStyle};
    settings.WriteMainParam(main);
    batch.UpdateFile();
}

void OfferFirstSession(TFormIVOK& window, TOptionsOnDemand& options) {
    window.FirstShowing = [&window, &options] { RunFirstSession(window, options.Dialog()); };
}

void OfferFirstSession(TFormIVOK& window, TFormOptions& dialog) {
    window.FirstShowing = [&window, &dialog] { RunFirstSession(window, dialog); };
}

} // namespace ivok
