// SPDX-License-Identifier: GPL-2.0-or-later
#include "speech_settings.h"

#include "ini_file.h"
#include "value_forms.h"

#include <string>

namespace ivok {

// Loads and stores the two speech preferences through the IniFile behind the settings object.
// Reading overwrites both fields, and writing puts both keys in one batch that ends with
// UpdateFile.
void ReadSpeechParam(const TSettings& settings, TSpeechParam& param) {
    IniFile& f = settings.File_();
    IniBatch batch(f);
    const std::string lines = f.ReadString(kSpeechSection, "Lines", "0");
    if (lines == "1") {
        param.Lines = TSpeakLines::TellsAndMentions;
    } else if (lines == "2") {
        param.Lines = TSpeakLines::All;
    } else {
        param.Lines = TSpeakLines::Never;
    }
    param.Always = forms::ParseFlag(f.ReadString(kSpeechSection, "Always", "no"));
}

void WriteSpeechParam(const TSettings& settings, const TSpeechParam& param) {
    IniFile& f = settings.File_();
    IniBatch batch(f);
    // The enum's number is the stored form: All goes out as "2", the text ReadSpeechParam compares
    // with. Renumbering the enum would break that pairing.
    f.WriteString(kSpeechSection, "Lines", std::to_string(static_cast<int>(param.Lines)));
    f.WriteString(kSpeechSection, "Always", forms::FormatFlag(param.Always));
    batch.UpdateFile();
}

} // namespace ivok
