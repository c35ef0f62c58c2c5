// SPDX-License-Identifier: GPL-2.0-or-later
#include "notify_settings.h"

#include "ini_file.h"
#include "value_forms.h"

#include <charconv>
#include <string>

namespace ivok {
namespace {

// Moves two small groups of preferences between their structs and their sections of the settings
// file. The default text each reader passes matches the initial value of the struct's field, so
// the two have to be changed together. Flags go through the forms helpers, the idle time through a
// strict parse with a fallback. Each writer calls UpdateFile after its last key.
int ReadMinutes(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    // from_chars skips no blanks and takes no plus sign, and the test against end turns down
    // trailing text: "20m", "0" and "1441" all give 15.
    if (error != std::errc() || rest != end || value < 1 || value > kIdleMinutesMax) {
        return kIdleMinutesDefault;
    }
    return value;
}

} // namespace

void ReadNotifyParam(const TSettings& settings, TNotifyParam& param) {
    IniFile& f = settings.File_();
    IniBatch batch(f);
    param.Tells = forms::ParseFlag(f.ReadString(kNotifySection, "Tells", "yes"));
    param.Mentions = forms::ParseFlag(f.ReadString(kNotifySection, "Mentions", "yes"));
}

void WriteNotifyParam(const TSettings& settings, const TNotifyParam& param) {
    IniFile& f = settings.File_();
    IniBatch batch(f);
    f.WriteString(kNotifySection, "Tells", forms::FormatFlag(param.Tells));
    f.WriteString(kNotifySection, "Mentions", forms::FormatFlag(param.Mentions));
    batch.UpdateFile();
}

void ReadPresenceParam(const TSettings& settings, TPresenceParam& param) {
    IniFile& f = settings.File_();
    IniBatch batch(f);
    param.SortBySpoken = forms::ParseFlag(f.ReadString(kPresenceSection, "SortBySpoken", "no"));
    param.IdleAway = forms::ParseFlag(f.ReadString(kPresenceSection, "IdleAway", "no"));
    param.IdleMinutes = ReadMinutes(f.ReadString(kPresenceSection, "IdleMinutes", "15"));
}

void WritePresenceParam(const TSettings& settings, const TPresenceParam& param) {
    IniFile& f = settings.File_();
    IniBatch batch(f);
    f.WriteString(kPresenceSection, "SortBySpoken", forms::FormatFlag(param.SortBySpoken));
    f.WriteString(kPresenceSection, "IdleAway", forms::FormatFlag(param.IdleAway));
    // Written as it stands; the range is applied by ReadMinutes on the next read.
    f.WriteString(kPresenceSection, "IdleMinutes", std::to_string(param.IdleMinutes));
    batch.UpdateFile();
}

} // namespace ivok
