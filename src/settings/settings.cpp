// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings.h"

#include "ini_file.h"
#include "main_keys.h"
#include "password_vault.h"
#include "settings_error.h"
#include "value_forms.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>

namespace ivok {

namespace {

// Moves settings between the parameter structs and one INI file, which has a "Main" section and
// further sections for configurations and styles. OpenPath must come first: it binds the file, the
// record of agreed "Main" texts and the password vault that the other methods rely on. Handles on
// the same path share the file and the record. WriteMainParam plans each key against what
// ReadMainParam remembered, while the other writers work without that record. Each writer ends its
// changes with UpdateFile on its batch.
constexpr const char* kMain = "Main";

// The position is the index into TStyleParam::Looks and into kLookDefaults, so the three must keep
// one order.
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
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be trimmed
    // as if they were blanks.
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.pop_back();
    }
    return text;
}

// Every handle of this process on one path shares one engine and one record of what it agreed
// with the file: the file is held in memory once, and the short-lived handle of the close sees
// what the store's own handle read.
struct BoundFile {
    explicit BoundFile(const std::string& path) : File(path) {}
    IniFile File;
    TMainKeys MainKeys;
};

// The map holds weak pointers, so it keeps no file alive: once the last handle is gone, the next
// open builds a new engine with an empty record. Paths are compared as text, so two spellings of
// one path are bound separately.
std::shared_ptr<BoundFile> BindPath(const std::string& path) {
    static std::mutex guard;
    static std::map<std::string, std::weak_ptr<BoundFile>> bound;
    const std::lock_guard<std::mutex> hold(guard);
    std::erase_if(bound, [](const auto& entry) { return entry.second.expired(); });
    // For an unknown path the index operator adds an empty weak pointer, whose lock gives null,
    // and the code falls through to make the entry.
    if (std::shared_ptr<BoundFile> known = bound[path].lock()) {
        return known;
    }
    auto fresh = std::make_shared<BoundFile>(path);
    bound[path] = fresh;
    return fresh;
}

} // namespace

TSettings::~TSettings() = default;

void TSettings::OpenSettings(const std::string& programDirectory) {
    std::string dir = programDirectory;
    // One trailing slash is dropped before the slash is added back, so "/" still gives a file
    // directly under the root.
    if (!dir.empty() && dir.back() == '/') {
        dir.pop_back();
    }
    OpenPath(dir + "/" + kSettingsFileName);
}

void TSettings::OpenPath(const std::string& path) {
    const std::shared_ptr<BoundFile> bound = BindPath(path);
    // An aliasing pointer: it points at the member but owns the whole BoundFile, so either of the
    // two handles keeps both the file and its record alive.
    File = std::shared_ptr<IniFile>(bound, &bound->File);
    MainKeys = std::shared_ptr<TMainKeys>(bound, &bound->MainKeys);
    Vault = std::make_shared<PasswordVault>();
}

IniFile& TSettings::File_() const {
    // Stops any use before OpenPath with a clear exception instead of a null dereference.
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
    // After a refused read the leftover copies are not touched. The false marks an error, in
    // contrast to a warning.
    if (const std::string& reason = File_().ReadRefusal(); !reason.empty()) {
        problems.push_back({false, "Unable to read the settings file " + Path() + " (" + reason +
                                       ").\nIVOK starts with the default settings and writes "
                                       "nothing to this file until it ends."});
    } else {
        File_().RemoveLeftoverCopies(); // a run that changes nothing never writes
    }
    // The key file is checked whatever became of the settings file, so both can be reported at
    // once.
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
    // One value sets both keys, so they never coincide: "1" gives VK_SQUARE for completion and
    // VK_TAB for tells, anything else the reverse.
    const bool squareCompletes = f.ReadString(kMain, "CompletionMode", "1") == "1";
    p.CompletionKey = squareCompletes ? VK_SQUARE : VK_TAB;
    p.TellKey = squareCompletes ? VK_TAB : VK_SQUARE;
    // WavFile has to be read before this line: without a sound file, mode 2 falls back to 1.
    p.BeepMode = (f.ReadString(kMain, "BeepMode", "1") == "1" || p.WavFile.empty()) ? 1 : 2;
    p.UDMode = f.ReadString(kMain, "UDMode", "1") == "1" ? 1 : 2;
    p.DefaultConfiguration = f.ReadString(kMain, "DefaultConfiguration", "");
    // The list object is created only when there is none; otherwise its contents are replaced in
    // place, so others that share the pointer see the new names.
    if (!p.Configurations) {
        p.Configurations = std::make_shared<NameList>();
    }
    *p.Configurations = forms::ParseList(f.ReadString(kMain, "AllConfigurations", ""));
    if (!p.Styles) {
        p.Styles = std::make_shared<NameList>();
    }
    *p.Styles = forms::ParseList(f.ReadString(kMain, "AllStyles", ""));
    // Comes last, because the record is built from the fields just filled in.
    RememberMainParam(p);
}

void TSettings::RememberMainParam(const TMainParam& p) const {
    IniFile& f = File_();
    for (auto& [key, text] : MainKeyTexts(p)) {
        // ReadValue tells a missing key from an empty one, which ReadString with its default would
        // hide. The raw file text is stored beside the formatted one, for example "Yes" beside
        // "yes".
        MainKeys->Read(key, f.ReadValue(kMain, key), std::move(text));
    }
}

void TSettings::WriteMainParam(TMainParam p) const {
    IniFile& f = File_();
    IniBatch batch(f);
    // What the file holds now, under the lock, is what the plan of each key looks at: a key
    // this process did not change keeps what another program wrote there.
    f.HoldLock();
    std::vector<std::pair<std::string, std::string>> settled; // key, file text
    const auto texts = MainKeyTexts(p);
    for (const auto& [key, text] : texts) {
        const std::optional<std::string> current = f.ReadValue(kMain, key);
        std::optional<std::string> planned = MainKeys->Plan(key, text, current);
        if (!planned) {
            // An empty pair keeps settled in step with texts, so that index i means the same key
            // in both. The agreed record of a skipped key stays as it was.
            settled.emplace_back();
            continue;
        }
        // A text that equals the file's is not written, yet it still counts as settled below.
        if (planned != current) {
            f.WriteString(kMain, key, *planned);
        }
        settled.emplace_back(key, std::move(*planned));
    }
    batch.UpdateFile();
    // Only what reached the disk counts as agreed; a failed write is tried again next time.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // An exception from UpdateFile skips this loop, leaving the old record in place for the
        // next attempt.
        if (!settled[i].first.empty()) {
            MainKeys->Settled(settled[i].first, settled[i].second, texts[i].second);
        }
    }
}

void TSettings::WritePositions(const TRect32& main, const TRect32& away) const {
    IniFile& f = File_();
    IniBatch batch(f);
    // The positions are not among the keys of MainKeyTexts, so no plan applies to them and the
    // last writer wins.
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
    // A sealed value that cannot be opened arrives here as an empty password, not as an exception.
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
    // Protect may create the key file, and it throws when the key cannot be used; UpdateFile below
    // is then not reached.
    f.WriteString(section, "Password", Vault->Protect(p.Password));
    // Copies the reader never sees would bring an old clear-text password back after an erase.
    f.RemoveHiddenCopies(section, "Password");
    f.WriteString(section, "Style", TrimRight(p.Style));
    f.WriteString(section, "BootCmd", TrimRight(p.BootCmd));
    batch.UpdateFile();
}

// Gives 64 lower-case hex digits, that is 32 bytes, or nothing. "AB:CD" and "abcd" at the start
// both yield "abcd", since colons are optional, but one that splits a byte, as in "A:B", is
// refused.
std::optional<std::string> NormalizeFingerprint(std::string_view text) {
    std::string digits;
    digits.reserve(64);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            // Colons stand only between two-digit bytes.
            if (digits.empty() || digits.size() % 2 != 0 || i + 1 == text.size() ||
                text[i + 1] == ':') {
                return std::nullopt;
            }
            continue;
        }
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        } else if (c >= 'a' && c <= 'f') {
            digits.push_back(c);
        } else if (c >= 'A' && c <= 'F') {
            digits.push_back(static_cast<char>(c - 'A' + 'a'));
        } else {
            return std::nullopt;
        }
    }
    if (digits.size() != 64) {
        return std::nullopt;
    }
    return digits;
}

void TSettings::ReadLinkParam(TLinkParam& p, const std::string& section) const {
    IniFile& f = File_();
    IniBatch batch(f);
    p.Reconnect = forms::ParseFlag(f.ReadString(section, "Reconnect", "no"));
    p.Tls = forms::ParseFlag(f.ReadString(section, "TLS", "no"));
    // A malformed fingerprint reads the same as a missing one: empty.
    p.TlsFingerprint =
        NormalizeFingerprint(f.ReadString(section, "TLSFingerprint", "")).value_or(std::string());
}

void TSettings::WriteLinkParam(const std::string& section, const TLinkParam& p) const {
    IniFile& f = File_();
    IniBatch batch(f);
    // An unset value is written only over a key that exists. With Tls false and no "TLS" key the
    // section stays without it, but a stored "yes" is replaced by "no".
    const auto write = [&f, &section](const char* key, const std::string& value, bool unset) {
        if (unset && !f.ReadValue(section, key)) {
            return;
        }
        f.WriteString(section, key, value);
    };
    write("Reconnect", forms::FormatFlag(p.Reconnect), !p.Reconnect);
    write("TLS", forms::FormatFlag(p.Tls), !p.Tls);
    write("TLSFingerprint", p.TlsFingerprint, p.TlsFingerprint.empty());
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
    // Has to be reset before the button loop, which uses it as the next free index; a struct used
    // before would otherwise keep counting on.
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
        // With only Button1 and Button3 stored, they land at indexes 0 and 1 and Count ends at 2.
        // The loop bound keeps the index below kMaxButtons.
        ParseButtonStyle(value, p.Button[p.Count]);
        ++p.Count;
    }
}

// The buttons are left out here; WriteButtonStyles stores them.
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
        // Every possible key is deleted first, so that going from five buttons to three leaves no
        // Button4 or Button5 to be read back.
        f.DeleteKey(section, ButtonKey(n));
    }
    // Clamped to 0 up to kMaxButtons, because Count bounds the access to the array below.
    const int count = std::min(std::max(p.Count, 0), kMaxButtons);
    for (int n = 1; n <= count; ++n) {
        // The comma is written even when both parts are empty, so such a button is not an empty
        // value, which ReadStyleParam would skip.
        f.WriteString(section, ButtonKey(n), p.Button[n - 1].Name + "," + p.Button[n - 1].Command);
    }
    batch.UpdateFile();
}

void TSettings::EraseStyleParam(const std::string& section) const {
    IniBatch batch(File_());
    File_().EraseSection(section);
    batch.UpdateFile();
}

// "0x880000,8,ib" gives the colour from the front, size 8 from "8,ib" and bold italic from "ib".
void TSettings::ParseFontParam(const std::string& text, TFontParam& look) {
    look.Style = fsNone;
    forms::ParseColour(text, look.Color);
    const std::size_t comma = text.find(',');
    const std::string_view rest = comma == std::string::npos
                                      ? std::string_view(text)
                                      : std::string_view(text).substr(comma + 1);
    look.Size = forms::LeadingInt(rest);
    const std::size_t comma2 = rest.find(',');
    // With only one comma the flags are looked for in that second field, so "0x0,b" is still bold.
    const std::string_view flags =
        comma2 == std::string_view::npos ? rest : rest.substr(comma2 + 1);
    // The match is exact and in lower case; other text, "n" included, leaves the style at fsNone.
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
    // The colour is written without leading zeros: 0x0000FF at size 8, plain, becomes "0xff,8,n".
    std::snprintf(buf, sizeof buf, "0x%x,%d", look.Color, look.Size);
    const char* flags = look.bold() && look.italic() ? ",ib"
                        : look.italic()              ? ",i"
                        : look.bold()                ? ",b"
                                                     : ",n";
    return std::string(buf) + flags;
}

void TSettings::ParseButtonStyle(const std::string& text, TButtonStyle& button) {
    // Only the first comma separates, so the command may hold more of them: "Say,tell a,b" gives
    // the name "Say" and the command "tell a,b". Without a comma the whole text is the command.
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
