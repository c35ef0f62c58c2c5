// SPDX-License-Identifier: GPL-2.0-or-later
// Recording fakes of the window, the connection and the settings records for ClientCore tests.
#pragma once

#include "client_core.h"
#include "temp_folder.h"
#include "who_table.h"

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ivok::test {

struct ShownLine {
    std::string Text;
    int Category = 0;
    bool NoDisplay = false;
    bool FollowEnd = false;
    bool operator==(const ShownLine&) const = default;
};

class FakeView : public IView {
public:
    // What the user sees, in order.
    std::vector<ShownLine> Lines;
    std::vector<TFontParam> Looks; // the look of each of Lines
    std::vector<std::string> Inserts;
    std::string Document; // TextIn's text: "\n" before every appended line
    int Clears = 0;
    std::map<int, std::string> Panels;
    std::map<TControl, bool> Enabled;
    int EnableCalls = 0;
    std::vector<TColor> Backgrounds;
    std::string Font;
    std::vector<std::string> Captions;
    std::vector<TMessage> Messages;
    std::deque<TMsgResult> Answers; // answers to ShowMessage; Ok when empty
    std::vector<std::string> PasswordCaptions;
    // Answers to AskPassword, and what happens while the prompt is open.
    std::deque<std::optional<std::string>> Passwords;
    std::function<void()> WhilePasswordOpen;
    std::deque<std::optional<std::string>> Picks;
    std::vector<std::pair<std::string, std::string>> LogDialogs;
    std::optional<std::string> LogPath;
    int Beeps = 0;
    int Flashes = 0;
    std::vector<std::string> Sounds;
    std::vector<std::string> KeepAlive; // "stop", "start <ms>", "resume"
    std::vector<std::string> Away;
    std::vector<TColor> AwayBackgrounds;
    int Fills = 0;
    TUsersPane Users;   // what the users window was given last
    int QuietTimer = 0; // the quiet timer's delay while it runs, else 0
    int FocusTextInCount = 0;
    int SessionResets = 0;
    std::vector<bool> ButtonBuilds;
    bool Ended = false;
    bool FrontRaised = false;

    // What the next appends and inserts hand back as dropped, one entry each, in turn.
    std::deque<std::vector<std::string>> DropsToHandBack;

    TDroppedLines AppendLine(std::string_view text, int category, const TFontParam& look,
                             bool noDisplay, bool followEnd) override {
        Lines.push_back({std::string(text), category, noDisplay, followEnd});
        Looks.push_back(look);
        if (!noDisplay) {
            Document += '\n';
            Document += text;
        }
        return NextDrop();
    }
    TDroppedLines InsertAtEnd(std::string_view text, const TFontParam&) override {
        Inserts.emplace_back(text);
        Document += text;
        return NextDrop();
    }
    TDroppedLines NextDrop() {
        TDroppedLines dropped;
        if (!DropsToHandBack.empty()) {
            for (const std::string& line : DropsToHandBack.front()) {
                dropped.Add(line);
            }
            DropsToHandBack.pop_front();
        }
        return dropped;
    }
    void ClearText() override {
        ++Clears;
        Document.clear();
    }
    // Every line the window was given since it was last emptied.
    std::vector<std::string> TextLines() const {
        std::vector<std::string> lines;
        if (Document.empty()) {
            return lines;
        }
        std::size_t pos = 0;
        for (;;) {
            const std::size_t end = Document.find('\n', pos);
            lines.push_back(Document.substr(pos, end - pos));
            if (end == std::string::npos) {
                return lines;
            }
            pos = end + 1;
        }
    }
    std::vector<std::string> ShownLines() const override { return TextLines(); }
    void SetTextBackground(TColor color) override { Backgrounds.push_back(color); }
    void SetTextFont(const std::string& name) override { Font = name; }
    void FocusTextIn() override { ++FocusTextInCount; }
    void SetCaption(const std::string& caption) override { Captions.push_back(caption); }
    void SetStatusPanel(int panel, const std::string& text) override { Panels[panel] = text; }
    void SetEnabled(TControl control, bool enabled) override {
        Enabled[control] = enabled;
        ++EnableCalls;
    }
    void BringToFront() override { FrontRaised = true; }
    void ResetSessionView() override { ++SessionResets; }
    void BuildCommandButtons(const TStyleParam&, bool enabled) override {
        ButtonBuilds.push_back(enabled);
    }
    void EndProgram() override { Ended = true; }
    void ShowUsers(const TUsersPane& pane) override {
        ++Fills;
        Users = pane;
    }
    void AwayAppend(const std::string& line) override { Away.push_back(line); }
    void SetAwayBackground(TColor color) override { AwayBackgrounds.push_back(color); }
    TMsgResult ShowMessage(const TMessage& message) override {
        Messages.push_back(message);
        if (Answers.empty()) {
            return TMsgResult::Ok;
        }
        const TMsgResult answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::optional<std::string> AskPassword(const std::string& caption) override {
        PasswordCaptions.push_back(caption);
        if (WhilePasswordOpen) {
            auto nested = std::move(WhilePasswordOpen);
            WhilePasswordOpen = nullptr;
            nested();
        }
        if (Passwords.empty()) {
            return std::nullopt;
        }
        auto answer = Passwords.front();
        Passwords.pop_front();
        return answer;
    }
    std::optional<std::string> PickSession() override {
        if (Picks.empty()) {
            return std::nullopt;
        }
        auto pick = Picks.front();
        Picks.pop_front();
        return pick;
    }
    std::optional<std::string> AskLogFile(const std::string& name,
                                          const std::string& folder) override {
        LogDialogs.emplace_back(name, folder);
        return LogPath;
    }
    void Beep() override { ++Beeps; }
    void FlashWindow() override { ++Flashes; }
    void SoundCommand(const std::string& command) override { Sounds.push_back(command); }
    void KeepAliveStop() override { KeepAlive.push_back("stop"); }
    void KeepAliveStart(int periodMs) override {
        KeepAlive.push_back("start " + std::to_string(periodMs));
    }
    void KeepAliveResume() override { KeepAlive.push_back("resume"); }
    void QuietTimerStart(int delayMs) override { QuietTimer = delayMs; }
    void QuietTimerStop() override { QuietTimer = 0; }

    // The texts of the displayed lines (no-display lines left out).
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const auto& line : Lines) {
            if (!line.NoDisplay) {
                texts.push_back(line.Text);
            }
        }
        return texts;
    }
};

class FakeConnection : public IConnection {
public:
    bool Opened = false;
    std::string Host;
    std::uint16_t Port = 0;
    int Opens = 0;
    int Closes = 0;
    std::vector<std::string> Sent;

    void Open(const std::string& host, std::uint16_t port) override {
        Opened = true;
        Host = host;
        Port = port;
        ++Opens;
    }
    void Close() override {
        Opened = false;
        ++Closes;
    }
    bool IsOpen() const override { return Opened; }
    void Send(std::string_view bytes) override { Sent.emplace_back(bytes); }
    bool Tls = false;
    std::string Trusted;
    void SetSecurity(bool tls, const std::string& trustedFingerprint) override {
        Tls = tls;
        Trusted = trustedFingerprint;
    }
};

class FakeStore : public IRecordStore {
public:
    TMainParam Main; // what the file gives back, whatever was written
    std::vector<TMainParam> WrittenMain;
    std::map<std::string, TConfigParam> Sessions;
    std::map<std::string, TStyleParam> Styles;
    int ConfigReads = 0;

    void ReadMainParam(TMainParam& param) override { param = Main; }
    void WriteMainParam(const TMainParam& param) override { WrittenMain.push_back(param); }
    void ReadConfigParam(TConfigParam& param, const std::string& section) override {
        ++ConfigReads;
        auto it = Sessions.find(section);
        param = it != Sessions.end() ? it->second : TConfigParam{section, "", "", "", "", "", ""};
    }
    void ReadStyleParam(TStyleParam& param, const std::string& section) override {
        auto it = Styles.find(section);
        param = it != Styles.end() ? it->second : TStyleParam{};
    }
    std::map<std::string, TLinkParam> Links;
    void ReadLinkParam(TLinkParam& param, const std::string& section) override {
        auto it = Links.find(section);
        param = it != Links.end() ? it->second : TLinkParam{};
    }
    void WriteLinkParam(const std::string& section, const TLinkParam& param) override {
        Links[section] = param;
    }
};

// One session "C_Home" (login ann, password secret) whose style has distinct colours and looks,
// the default one.
inline void StoreHomeSession(FakeStore& store, TColor background, TColor awayColor) {
    TConfigParam session{"C_Home", "chat.example", "4000", "ann", "secret", "S_Look", "boot"};
    store.Sessions["C_Home"] = session;
    TStyleParam style;
    style.Font = "Courier";
    style.Background = background;
    style.AwayColor = awayColor;
    style.Buttons = true;
    style.Count = 2;
    style.Button[0] = {"Hi", "say hi\\n$LOGIN"};
    style.Button[1] = {"Who", "who"};
    for (int i = 0; i < kLookCount; ++i) {
        style.Looks[static_cast<std::size_t>(i)] = {10 + i, static_cast<TColor>(i), fsNone};
    }
    store.Styles["S_Look"] = style;
    store.Main.DefaultConfiguration = "C_Home";
    store.Main.KeepAliveCmd = "\\n";
    store.Main.BeepMode = 1;
    store.Main.CompletionKey = VK_SQUARE;
    store.Main.TellKey = VK_TAB;
}

// A core wired to fakes, with one session "C_Home" (login ann, password secret) whose style
// has distinct colours and looks, started and connected.
struct CoreRig {
    FakeView View;
    FakeConnection Conn;
    FakeStore Store;
    TTempFolder Temp{"ivok-core"};
    std::filesystem::path Folder = Temp.Path();
    ClientCore Core{View, Conn, Store, Folder.string()};

    static constexpr TColor kBackground = 0x112233;
    static constexpr TColor kAwayColor = 0x445566;

    CoreRig() {
        StoreHomeSession(Store, kBackground, kAwayColor);
        Core.Clock = [](TDateTime& t) { t = {13, 5, 21, 7}; };
        Core.LoadSettings();
        Core.MainWindowShown(true); // a shown window, its users list hidden
    }

    // Session started and the socket connected.
    void Connect() {
        Core.RunSession("C_Home");
        Core.ClientSocketConnecting();
        Core.ClientSocketConnect();
        Conn.Sent.clear();
    }
    // Connected and past the welcome line and its who table.
    void LogIn() {
        Connect();
        Read("<Qel> Welcome, ann!\r\n");
        Read(WhoTable({}));
        Conn.Sent.clear();
        View.Lines.clear();
        View.Document.clear(); // tests start from an empty window
        View.Clears = 0;
    }
    // Bytes the socket read, as the window hands them over.
    void Read(std::string_view bytes) { Core.Receive(bytes); }
    // Preferences changed the way the options dialog changes them: the file keeps the edit.
    void SetPreferences(const std::function<void(TMainParam&)>& edit) {
        edit(Store.Main);
        Core.ApplyOptions(Store.Main);
    }
};

// The whole of a file as bytes (empty when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace ivok::test
