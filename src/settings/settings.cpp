// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings.h"

#include "ini_file.h"
#include "password_vault.h"
#include "settings_error.h"
#include "value_forms.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace ivok {

namespace {

constexpr const char* kMain = "Main";

constexpr std::array<const char*, kLookCount> kLookKeys = {"Default", "Echo",  "Server",  "Me",
                                                           "Emote",   "Other", "AboutMe", "MyTalk"};
constexpr std::array<const char*, kLookCount> kLookDefaults = {
    "0x0,8,n",      "0x880000,8,n", "0xFF0000,8,n", "0x0000FF,8,n",
    "0xBB5500,8,n", "0x009900,8,n", "0x0000FF,8,n", "0x009900,8,n"};

std::string ButtonKey(int n) {
    return "Button" + std::to_string(n);
}

// "Style" and "BootCmd" are stored without trailing blanks and control characters.
std::string TrimRight(std::string text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.pop_back();
    }
    return text;
}

} // namespace

TSettings::~TSettings() = default;

void TSettings::OpenSettings(const std::string& programDirectory) {
    std::string dir = programDirectory;
    if (!dir.empty() && dir.back() == '/') {
        dir.pop_back();
    }
    OpenPath(dir + "/" + kSettingsFileName);
}

void TSettings::OpenPath(const std::string& path) {
    File = std::make_shared<IniFile>(path);
    Vault = std::make_shared<PasswordVault>();
}

IniFile& TSettings::File_() const {
    if (!File) {
        throw std::logic_error("The settings file is not bound");
    }
    return *File;
}

const std::string& TSettings::Path() const {
    return File_().Path();
}

std::vector<TFileProblem> TSettings::CheckFiles() const {
    std::vector<TFileProblem> problems;
    if (const std::string& reason = File_().ReadRefusal(); !reason.empty()) {
        problems.push_back({false, "Unable to read the settings file " + Path() + " (" + reason +
                                       ").\nIVOK starts with the default settings and writes "
                                       "nothing to this file until it ends."});
    } else {
        File_().RemoveLeftoverCopies(); // a run that changes nothing never writes
    }
    for (TFileProblem& problem : Vault->CheckKeyFile()) {
        problems.push_back(std::move(problem));
    }
    return problems;
}

void TSettings::ReadMainParam(TMainParam& p) const {
    IniFile& f = File_();
    IniBatch batch(f);
    forms::ParseRect(f.ReadString(kMain, "PositionIVOK", "50,50,650,257"), p.PositionIVOK);
    forms::ParseRect(f.ReadString(kMain, "PositionAway", "50,308,838,77"), p.PositionAway);
    p.Autorun = forms::ParseFlag(f.ReadString(kMain, "Autorun", "yes"));
    p.LoginWin = forms::ParseFlag(f.ReadString(kMain, "LoginWin", "yes"));
    p.MoveAllWin = forms::ParseFlag(f.ReadString(kMain, "MoveAllWin", "no"));
    p.AwayWin = forms::ParseFlag(f.ReadString(kMain, "AwayWin", "no"));
    p.ShowStatus = forms::ParseFlag(f.ReadString(kMain, "ShowStatus", "no"));
    p.AskforLog = forms::ParseFlag(f.ReadString(kMain, "AskforLog", "no"));
    p.AutoLog = forms::ParseFlag(f.ReadString(kMain, "AutoLog", "no"));
    p.UseESC = forms::ParseFlag(f.ReadString(kMain, "UseESC", "yes"));
    p.WavFile = f.ReadString(kMain, "WavFile", "");
    p.Title = f.ReadString(kMain, "Title", "");
    forms::ParseKeepAlive(f.ReadString(kMain, "KeepAlive", "0,\\n"), p.KeepAliveMinutes,
                          p.KeepAliveCmd);
    const bool squareCompletes = f.ReadString(kMain, "CompletionMode", "1") == "1";
    p.CompletionKey = squareCompletes ? VK_SQUARE : VK_TAB;
    p.TellKey = squareCompletes ? VK_TAB : VK_SQUARE;
    p.BeepMode = (f.ReadString(kMain, "BeepMode", "1") == "1" || p.WavFile.empty()) ? 1 : 2;
    p.UDMode = f.ReadString(kMain, "UDMode", "1") == "1" ? 1 : 2;
    p.DefaultConfiguration = f.ReadString(kMain, "DefaultConfiguration", "");
    if (!p.Configurations) {
        p.Configurations = std::make_shared<NameList>();
    }
    *p.Configurations = forms::ParseList(f.ReadString(kMain, "AllConfigurations", ""));
    if (!p.Styles) {
        p.Styles = std::make_shared<NameList>();
    }
    *p.Styles = forms::ParseList(f.ReadString(kMain, "AllStyles", ""));
}

void TSettings::WriteMainParam(TMainParam p) const {
    IniFile& f = File_();
    IniBatch batch(f);
    f.WriteString(kMain, "DefaultConfiguration", p.DefaultConfiguration);
    f.WriteString(kMain, "Autorun", forms::FormatFlag(p.Autorun));
    f.WriteString(kMain, "AskforLog", forms::FormatFlag(p.AskforLog));
    f.WriteString(kMain, "AutoLog", forms::FormatFlag(p.AutoLog));
    f.WriteString(kMain, "UseESC", forms::FormatFlag(p.UseESC));
    f.WriteString(kMain, "LoginWin", forms::FormatFlag(p.LoginWin));
    f.WriteString(kMain, "MoveAllWin", forms::FormatFlag(p.MoveAllWin));
    f.WriteString(kMain, "AwayWin", forms::FormatFlag(p.AwayWin));
    f.WriteString(kMain, "ShowStatus", forms::FormatFlag(p.ShowStatus));
    f.WriteString(kMain, "KeepAlive", forms::FormatKeepAlive(p.KeepAliveMinutes, p.KeepAliveCmd));
    f.WriteString(kMain, "WavFile", p.WavFile);
    f.WriteString(kMain, "CompletionMode", p.TellKey == VK_TAB ? "1" : "2");
    f.WriteString(kMain, "BeepMode", p.BeepMode == 1 ? "1" : "2");
    f.WriteString(kMain, "UDMode", p.UDMode == 1 ? "1" : "2");
    f.WriteString(kMain, "AllConfigurations",
                  p.Configurations ? forms::FormatList(*p.Configurations) : "");
    f.WriteString(kMain, "AllStyles", p.Styles ? forms::FormatList(*p.Styles) : "");
    batch.UpdateFile();
}

void TSettings::WritePositions(const TRect32& main, const TRect32& away) const {
    IniFile& f = File_();
    IniBatch batch(f);
    f.WriteString(kMain, "PositionIVOK", forms::FormatRect(main));
    f.WriteString(kMain, "PositionAway", forms::FormatRect(away));
    batch.UpdateFile();
}

void TSettings::ReadConfigParam(TConfigParam& p, const std::string& section) const {
    IniFile& f = File_();
    IniBatch batch(f);
    p.Section = section;
    p.Server = f.ReadString(section, "Server", kDefaultServer);
    p.Port = f.ReadString(section, "Port", "4000");
    p.Login = f.ReadString(section, "Login", "");
    p.Password = Vault->Reveal(f.ReadString(section, "Password", ""));
    p.Style = f.ReadString(section, "Style", kDefaultStyle);
    p.BootCmd = f.ReadString(section, "BootCmd", "");
}

void TSettings::WriteConfigParam(const std::string& section, TConfigParam p) const {
    IniFile& f = File_();
    IniBatch batch(f);
    f.WriteString(section, "Server", p.Server);
    f.WriteString(section, "Port", p.Port);
    f.WriteString(section, "Login", p.Login);
    f.WriteString(section, "Password", Vault->Protect(p.Password));
    // Copies the reader never sees would bring an old clear-text password back after an erase.
    f.RemoveHiddenCopies(section, "Password");
    f.WriteString(section, "Style", TrimRight(p.Style));
    f.WriteString(section, "BootCmd", TrimRight(p.BootCmd));
    batch.UpdateFile();
}

void TSettings::EraseConfigParam(const std::string& section) const {
    IniBatch batch(File_());
    File_().EraseSection(section);
    batch.UpdateFile();
}

void TSettings::ReadStyleParam(TStyleParam& p, const std::string& section) const {
    IniFile& f = File_();
    IniBatch batch(f);
    p.Font = f.ReadString(section, "Font", "Terminal");
    p.Count = 0;
    p.AwayColor = 0xC0C0C0; // light grey when the file stores none: black hides the text
    forms::ParseBackground(f.ReadString(section, "Background", "0xEEFFEE"), p.Background,
                           p.AwayColor);
    for (int i = 0; i < kLookCount; ++i) {
        ParseFontParam(f.ReadString(section, kLookKeys[i], kLookDefaults[i]), p.Looks[i]);
    }
    p.Buttons = forms::ParseFlag(f.ReadString(section, "Buttons", "no"));
    // Buttons are taken in key order with any gaps closed, so the count always covers
    // exactly the buttons that were read.
    for (int n = 1; n <= kMaxButtons; ++n) {
        const std::string value = f.ReadString(section, ButtonKey(n), "");
        if (value.empty()) {
            continue;
        }
        ParseButtonStyle(value, p.Button[p.Count]);
        ++p.Count;
    }
}

void TSettings::WriteStyleParam(const std::string& section, TStyleParam p) const {
    IniFile& f = File_();
    IniBatch batch(f);
    f.WriteString(section, "Font", p.Font);
    f.WriteString(section, "Background", forms::FormatBackground(p.Background, p.AwayColor));
    for (int i = 0; i < kLookCount; ++i) {
        f.WriteString(section, kLookKeys[i], FormatFontParam(p.Looks[i]));
    }
    batch.UpdateFile();
}

void TSettings::WriteButtonStyles(const std::string& section, TStyleParam p) const {
    IniFile& f = File_();
    IniBatch batch(f);
    f.WriteString(section, "Buttons", forms::FormatFlag(p.Buttons));
    for (int n = 1; n <= kMaxButtons; ++n) {
        f.DeleteKey(section, ButtonKey(n));
    }
    const int count = std::min(std::max(p.Count, 0), kMaxButtons);
    for (int n = 1; n <= count; ++n) {
        f.WriteString(section, ButtonKey(n), p.Button[n - 1].Name + "," + p.Button[n - 1].Command);
    }
    batch.UpdateFile();
}

void TSettings::EraseStyleParam(const std::string& section) const {
    IniBatch batch(File_());
    File_().EraseSection(section);
    batch.UpdateFile();
}

void TSettings::ParseFontParam(const std::string& text, TFontParam& look) {
    look.Style = fsNone;
    forms::ParseColour(text, look.Color);
    const std::size_t comma = text.find(',');
    const std::string_view rest = comma == std::string::npos
                                      ? std::string_view(text)
                                      : std::string_view(text).substr(comma + 1);
    look.Size = forms::LeadingInt(rest);
    const std::size_t comma2 = rest.find(',');
    const std::string_view flags =
        comma2 == std::string_view::npos ? rest : rest.substr(comma2 + 1);
    if (flags == "ib" || flags == "bi") {
        look.Style = fsBold | fsItalic;
    } else if (flags == "i") {
        look.Style = fsItalic;
    } else if (flags == "b") {
        look.Style = fsBold;
    }
}

std::string TSettings::FormatFontParam(const TFontParam& look) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "0x%x,%d", look.Color, look.Size);
    const char* flags = look.bold() && look.italic() ? ",ib"
                        : look.italic()              ? ",i"
                        : look.bold()                ? ",b"
                                                     : ",n";
    return std::string(buf) + flags;
}

void TSettings::ParseButtonStyle(const std::string& text, TButtonStyle& button) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        button.Name.clear();
        button.Command = text;
        return;
    }
    button.Name = text.substr(0, comma);
    button.Command = text.substr(comma + 1);
}

} // namespace ivok
