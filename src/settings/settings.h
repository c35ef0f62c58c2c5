// SPDX-License-Identifier: GPL-2.0-or-later
// The configuration store: the records that mirror SETTINGS.OCF and TSettings, which reads and
// writes them. Texts are Windows-1252 bytes; the file itself is UTF-8 (see ini_file.h).
#pragma once

#include "settings_error.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

class IniFile;
class PasswordVault;
class TMainKeys;

using TColor = std::uint32_t; // lowest byte red, then green, then blue

using NameList = std::vector<std::string>;

// Virtual-key codes of the two completion-mode keys.
inline constexpr std::uint16_t VK_TAB = 9;
inline constexpr std::uint16_t VK_SQUARE = 222; // the key that types "²"

inline constexpr int kLookCount = 8;
inline constexpr int kMaxButtons = 32;

enum TFontStyle : std::uint8_t { fsNone = 0, fsBold = 1, fsItalic = 2 };

struct TFontParam {
    std::int32_t Size = 0;
    TColor Color = 0;
    std::uint8_t Style = fsNone; // fsBold | fsItalic

    bool bold() const { return (Style & fsBold) != 0; }
    bool italic() const { return (Style & fsItalic) != 0; }
    bool operator==(const TFontParam&) const = default;
};

struct TButtonStyle {
    std::string Name;
    std::string Command;
    bool operator==(const TButtonStyle&) const = default;
};

// Text categories, 1-based as the looks of a style.
enum TextCategory : int {
    tcDefault = 1,
    tcEcho = 2,
    tcServer = 3,
    tcMe = 4,
    tcEmote = 5,
    tcOther = 6,
    tcAboutMe = 7,
    tcMyTalk = 8,
};

struct TStyleParam {
    std::int32_t Count = 0; // buttons in use: Button[0] .. Button[Count-1]
    bool Buttons = false;   // the button bar is shown
    std::string Font;
    TColor Background = 0;
    TColor AwayColor = 0;
    std::array<TFontParam, kLookCount> Looks{}; // index = category - 1
    std::array<TButtonStyle, kMaxButtons> Button{};

    const TFontParam& look(int category) const { return Looks.at(category - 1); }
    bool operator==(const TStyleParam&) const = default;
};

struct TConfigParam {
    std::string Section; // "C_" + session name
    std::string Server;
    std::string Port;
    std::string Login;
    std::string Password; // plain text in memory, protected in the file
    std::string Style;    // "S_" + style name
    std::string BootCmd;
    bool operator==(const TConfigParam&) const = default;
};

// How a session's link is kept: keys of the session's section that older copies of the program
// ignore. A missing key reads as "no" (and no stored certificate).
struct TLinkParam {
    bool Reconnect = false; // come back by itself after a lost connection
    bool Tls = false;       // encrypted link with a checked certificate
    // The SHA-256 of a certificate the user chose to trust for this session: 64 lower-case hex
    // digits, or empty.
    std::string TlsFingerprint;
    bool operator==(const TLinkParam&) const = default;
};

// A certificate fingerprint as stored: 64 hex digits in either case, with or without colons
// between the bytes. Gives the 64 lower-case digits, or nothing for any other text.
std::optional<std::string> NormalizeFingerprint(std::string_view text);

struct TRect32 {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    bool operator==(const TRect32&) const = default;
};

struct TMainParam {
    std::string KeepAliveCmd;
    std::string DefaultConfiguration;
    std::string WavFile;
    std::string Title;
    bool Autorun = false;
    bool AskforLog = false;
    bool LoginWin = false;
    bool UseESC = false;
    bool AutoLog = false;
    bool MoveAllWin = false;
    bool AwayWin = false;
    bool ShowStatus = false;
    TRect32 PositionIVOK;
    std::int32_t KeepAliveMinutes = 0;
    TRect32 PositionAway;
    std::int32_t BeepMode = 0;
    std::int32_t UDMode = 0;
    std::uint16_t CompletionKey = 0;
    std::uint16_t TellKey = 0;
    // Shared by every copy of the record: created by the first ReadMainParam, refilled later.
    std::shared_ptr<NameList> Configurations;
    std::shared_ptr<NameList> Styles;
};

// Raised when the system refuses a write: "Unable to write to <path>".
class SettingsWriteError;

class TSettings {
public:
    TSettings() = default;
    ~TSettings();
    TSettings(const TSettings&) = default;
    TSettings& operator=(const TSettings&) = default;

    // Binds the store to <programDirectory>/SETTINGS.OCF. Every copy of this object made
    // afterwards shares the same handle, and so does every store of this process bound to the
    // same path.
    void OpenSettings(const std::string& programDirectory);
    // Binds to an explicit file path (tests, the short-lived handle at close).
    void OpenPath(const std::string& path);
    bool IsOpen() const { return File != nullptr; }
    const std::string& Path() const;
    IniFile& File_() const;

    // Looks once, at start, at the settings file and the password key file: what the user must
    // be told, in order. A settings file that exists but cannot be read gives an error, and the
    // store then runs on the defaults and writes nothing to it for the rest of the run.
    std::vector<TFileProblem> CheckFiles() const;

    void ReadMainParam(TMainParam& param) const;
    // Writes the keys of the record that this process changed since it last read or wrote them,
    // and those the file lacks; another program's change to a key this process left alone stays.
    void WriteMainParam(TMainParam param) const;

    void ReadConfigParam(TConfigParam& param, const std::string& section) const;
    void WriteConfigParam(const std::string& section, TConfigParam param) const;
    void EraseConfigParam(const std::string& section) const;
    void ReadLinkParam(TLinkParam& param, const std::string& section) const;
    // A key already in the file is written whatever its value; a missing one only when it
    // would not read back the same.
    void WriteLinkParam(const std::string& section, const TLinkParam& param) const;

    void ReadStyleParam(TStyleParam& param, const std::string& section) const;
    void WriteStyleParam(const std::string& section, TStyleParam param) const;
    void WriteButtonStyles(const std::string& section, TStyleParam param) const;
    void EraseStyleParam(const std::string& section) const;

    // Writes the two window rectangles ("%d,%d,%d,%d": left, top, width, height).
    void WritePositions(const TRect32& main, const TRect32& away) const;

    static void ParseFontParam(const std::string& text, TFontParam& look);
    static std::string FormatFontParam(const TFontParam& look);
    static void ParseButtonStyle(const std::string& text, TButtonStyle& button);

private:
    void RememberMainParam(const TMainParam& param) const;

    std::shared_ptr<IniFile> File;
    std::shared_ptr<TMainKeys> MainKeys;
    std::shared_ptr<PasswordVault> Vault;
};

inline constexpr const char* kDefaultServer = "localhost";
inline constexpr const char* kDefaultStyle = "S_Default";
inline constexpr const char* kSettingsFileName = "SETTINGS.OCF";

} // namespace ivok
