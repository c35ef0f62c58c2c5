// SPDX-License-Identifier: GPL-2.0-or-later
// ClientCore: gathering reads into blocks, cutting blocks into lines and the line steps.
#include "client_core.h"

#include "matchers.h"
#include "version.h"

namespace ivok {

namespace {

constexpr std::string_view kClearScreen = "\x1b[2J\x1b[0;0H";
constexpr std::string_view kWillEcho = "\xff\xfb\x01";
constexpr std::string_view kWontEcho = "\xff\xfc\x01";
constexpr std::string_view kNoDisplayText = "\x06";

// Removes `length` bytes at `pos`; what followed them loses its own last byte (normally the
// CR). When nothing follows, nothing more is removed.
void CutSequence(std::string& line, std::size_t pos, std::size_t length) {
    const std::size_t after = pos + length;
    if (after < line.size()) {
        line.pop_back();
    }
    line.erase(pos, length);
}

// The line becomes the no-display marker.
void SetNoDisplay(std::string& line) {
    line.resize(1);
    line[0] = kNoDisplay;
}

void CollapseDoubledFF(std::string& line) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        line[out++] = line[i];
        if (line[i] == '\xff' && i + 1 < line.size() && line[i + 1] == '\xff') {
            ++i;
        }
    }
    line.resize(out);
}

} // namespace

void ClientCore::Receive(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t count = std::min(bytes.size(), kReadMax);
        ReceiveRead(bytes.substr(0, count));
        bytes.remove_prefix(count);
    }
}

// Both a read and a block start the same way: a fresh roster-changed mark, the text controls
// enabled, and the focus in the text window on the very first read.
void ClientCore::BeginIncoming() {
    Roster.WatchChanges();
    Enable(TControl::InputLine, true);
    Enable(TControl::TextIn, true);
    if (FirstReadMark) {
        TextView.FocusTextIn();
        FirstReadMark = false;
    }
}

void ClientCore::ReceiveRead(std::string_view bytes) {
    struct PublishAtEnd {
        ClientCore& Core;
        ~PublishAtEnd() { Core.PublishUsers(); }
    } publish{*this};
    BeginIncoming();
    if (bytes.empty()) {
        return;
    }
    if (SessionPhase == TSessionPhase::Connected) {
        SessionPhase = TSessionPhase::Heard;
        StatusView.QuietTimerStop();
    }
    bytes = bytes.substr(0, kReadMax);

    // Zero bytes carry no text: they leave the read, and the lines around them stay.
    std::string withoutZeros;
    if (bytes.find('\0') != std::string_view::npos) {
        withoutZeros.reserve(bytes.size());
        for (const char c : bytes) {
            if (c != '\0') {
                withoutZeros.push_back(c);
            }
        }
        bytes = withoutZeros;
        if (bytes.empty()) {
            return;
        }
    }

    const char last = bytes.back();
    const bool partial = !(last == '\n' || last == '\r' || last == '\a');

    // Text held back must never outgrow the pending buffer. The whole lines held go first, as a
    // block of their own; an unfinished line is completed from this read when the whole line
    // fits, so a line is not cut in two where a flood's reads happen to end. Only a line longer
    // than the buffer goes in pieces.
    if (Pending.size() + bytes.size() > kReadMax) {
        if (const std::size_t end = Pending.rfind('\n');
            end != std::string::npos && end + 1 < Pending.size()) {
            std::string whole = Pending.substr(0, end + 1);
            Pending.erase(0, end + 1);
            SocketProcess(std::move(whole));
        }
    }
    if (Pending.size() + bytes.size() > kReadMax) {
        std::string held;
        held.swap(Pending);
        Pending.reserve(kReadMax + 1);
        if (const std::size_t end = bytes.find('\n');
            end != std::string_view::npos && held.size() + end + 1 <= kReadMax) {
            held.append(bytes.substr(0, end + 1));
            bytes.remove_prefix(end + 1);
        }
        SocketProcess(std::move(held));
    }

    if (partial && LoggedIn() && !Contains(bytes, kClearScreen)) {
        Pending.append(bytes);
        return;
    }

    Pending.append(bytes);
    std::string block;
    block.swap(Pending);
    Pending.reserve(kReadMax + 1);
    // The block is this call's own: a read handled inside a modal dialog while it is being
    // processed starts a block of its own.
    SocketProcess(std::move(block));
}

void ClientCore::SocketProcess(std::string block) {
    BeginIncoming();

    std::string line;
    // A user table that began in an earlier block goes on here.
    std::size_t pos = Who.RowsOpen() ? ReadWhoRows(block) : 0;
    while (pos < block.size()) {
        std::size_t end = block.find('\n', pos);
        if (end == std::string::npos) {
            end = block.size();
        }
        if (end > pos) {
            line.assign(block, pos, end - pos);
            const std::size_t next = std::min(end + 1, block.size());
            pos = next + ProcessLine(line, std::string_view(block).substr(next));
            continue;
        }
        pos = end + 1;
    }
}

std::size_t ClientCore::ReadWhoRows(std::string_view text) {
    const std::size_t closed = Roster.AddWhoRows(text, Presence.Away(), Who.LinesToSkip());
    if (closed != std::string_view::npos) {
        Who.RowsEnded();
    }
    if (Showing.UsersList) {
        UsersDue();
    }
    return closed != std::string_view::npos ? closed : text.size();
}

// The steps run in this order on one line; each may change the line for the steps after it.
std::size_t ClientCore::ProcessLine(std::string& line, std::string_view afterLine) {
    ClearScreenOnRequest(line);
    RingBell(line);
    HandleTelnet(line);
    TClassified classified = ClassifyLine(line, Login);
    if (classified.TellPartner) {
        Roster.TellPartnerIs(std::move(*classified.TellPartner));
    }
    const TextCategory category = classified.Category;
    if (!LoggedIn()) {
        AnswerLoginPrompts(line);
    }
    if (!LoggedIn()) {
        FollowLoginOutcome(line);
    }
    ReadHallTopic(line);
    FollowAwayBackAndKick(line, category);
    // While away and waiting for the user table, the header check cuts the time stamp.
    const bool stampCut = Who.Expected() && Presence.Away();
    const std::size_t tableBytes = ReadWhoTableHeader(line, afterLine);
    SendBootCommandOnce();
    UpdateRosterFromSentence(line, stampCut);
    const THighlightRule* highlight = HighlightLine(line, category);
    ShowLine(line, category, highlight);
    CopyToAwayWindow(line, category, highlight);
    FollowEndMark = false;
    return tableBytes;
}

// The clear-screen sequence: the window's text goes to the log buffer, then the window empties.
void ClientCore::ClearScreenOnRequest(std::string& line) {
    if (const std::size_t at = line.find(kClearScreen); at != std::string::npos) {
        CutSequence(line, at, kClearScreen.size());
        LogUpdate();
        ClearWindow();
    }
}

// A bell: the beep or the notification sound, a flash, and the bell leaves the line.
void ClientCore::RingBell(std::string& line) {
    if (const std::size_t bell = line.find('\a'); bell != std::string::npos) {
        if (HandOverSet.Main.BeepMode == 1) {
            StatusView.Beep();
        } else {
            StatusView.SoundCommand(SoundOpen);
            StatusView.SoundCommand("play sound from 0 notify");
        }
        StatusView.FlashWindow();
        if (bell + 2 >= line.size()) {
            SetNoDisplay(line);
        } else {
            line.pop_back();
            line.erase(bell, 1);
        }
    }
}

// Telnet: doubled IAC bytes become one, then one echo negotiation leaves the line.
void ClientCore::HandleTelnet(std::string& line) {
    if (line.find('\xff') != std::string::npos) {
        CollapseDoubledFF(line);
        std::size_t echo = line.find(kWillEcho);
        if (echo == std::string::npos) {
            echo = line.find(kWontEcho);
        }
        if (echo != std::string::npos) {
            CutSequence(line, echo, kWillEcho.size());
        }
    }
}

// Before the login: the login prompt gets the session's login, the password prompt its password
// (or the user's, asked for in a prompt).
void ClientCore::AnswerLoginPrompts(std::string& line) {
    if (Contains(line, "<Qel> Login") && !CurrentConfig.Login.empty()) {
        Send(CurrentConfig.Login + "\r\n");
        Login = CurrentConfig.Login.substr(0, kCapturedNameMax);
    }
    if (line == "<Qel> Password:") {
        InsertInWindow(line, CurrentStyle.look(tcServer));
        line.clear();
        if (!CurrentConfig.Password.empty()) {
            Send(CurrentConfig.Password + "\r\n");
            return;
        }
        PublishUsers();
        if (std::optional<std::string> typed = Prompts.AskPassword("Your QEL Password :")) {
            Send(*typed + "\r\n");
        } else {
            CloseSocket();
        }
    }
}

// Before the login: a wrong password makes the next login ask the user; the welcome announces
// the client, asks for the user table and opens the logged-in controls.
void ClientCore::FollowLoginOutcome(std::string& line) {
    if (line == "<Qel> Incorrect password\r") {
        InsertInWindow(line, CurrentStyle.look(tcServer));
        line.clear();
        CurrentConfig.Password.clear();
        LoginRefused = true;
    }
    if (Contains(line, "login failure")) {
        LoginRefused = true;
    }
    if (Contains(line, "<Qel> Welcome, ")) {
        Reconnecter.LoggedIn(SteadyClock());
        LoginRefused = false;
        Send("set client Ivok " IVOK_VERSION "\r\nwho all\r\n");
        Roster.MoveTo(kHall);
        Who.AskedAtLogin();
        SessionPhase = TSessionPhase::LoggedIn;
        Enable(TControl::UsersList, true);
        if (CurrentStyle.Buttons) {
            StatusView.SetEnabled(TControl::CommandButtons, true);
        }
        if (Preferences.KeepAliveMinutes > 0) {
            StatusView.KeepAliveResume();
        }
    }
}

void ClientCore::ReadHallTopic(const std::string& line) {
    if (LoggedIn() && Contains(line, "<Qel> Hall topic : ")) {
        Roster.SetTopic(Trimmed(std::string_view(line).substr(line.rfind(':') + 1)));
    }
}

// Away, back and kicked: only the server's own sentences count.
void ClientCore::FollowAwayBackAndKick(const std::string& line, TextCategory category) {
    if (category == tcServer && Contains(line, "<Qel> You are away")) {
        Presence.WentAway();
        TextView.SetTextBackground(CurrentStyle.AwayColor);
        // The users list is drawn in the away colour; a hidden one is given its pane when shown.
        if (Showing.UsersList) {
            UsersDue();
        }
        TextView.SetAwayBackground(CurrentStyle.AwayColor);
    }
    if (category == tcServer && line == "<Qel> You are back\r") {
        Presence.CameBack();
        TextView.SetTextBackground(CurrentStyle.Background);
        if (Showing.UsersList) {
            UsersDue();
        }
        TextView.SetAwayBackground(CurrentStyle.Background);
    }
    if (category == tcMe && Contains(line, "<Qel> You are kicked out by")) {
        std::string text(RightTrimmed(line));
        text += "   ";
        if (Presence.Away()) {
            text.erase(0, std::min(text.size(), kTimeStampLength));
        }
        Presence.KickedOut(std::move(text));
    }
}

// While the user table is expected: its header makes the roster from the rows after it, up to
// the table's closing sentence, in this block and the next ones. Returns how many bytes after
// this line the table took.
std::size_t ClientCore::ReadWhoTableHeader(std::string& line, std::string_view afterLine) {
    if (!Who.Expected()) {
        return 0;
    }
    if (Presence.Away()) {
        line.erase(0, std::min(line.size(), kTimeStampLength));
    }
    if (line.size() == kWhoTableHeader.size() + 1 && line.back() == '\r' &&
        line.starts_with(kWhoTableHeader)) {
        SetNoDisplay(line);
        return LoginMakeList(afterLine);
    }
    return 0;
}

// After the first user table of a login, the boot command goes out (not after one asked for
// with the who key).
void ClientCore::SendBootCommandOnce() {
    if (Roster.TakeWhoTableRead()) {
        if (!Who.TakeAskedByKey()) {
            BootSent = SubsCmd(CurrentConfig.BootCmd);
            Send(BootSent + "\r\n");
        }
    }
}

// The server's sentences about users (comings, goings, channels, away) update the roster.
void ClientCore::UpdateRosterFromSentence(const std::string& line, bool stampCut) {
    std::string_view r = line;
    if (Presence.Away() && !stampCut) {
        r.remove_prefix(std::min(r.size(), kTimeStampLength));
    }
    if (r.starts_with("<Qel> ")) {
        LoginUpdateList(r);
        StateUpdateList(r);
    }
}

void ClientCore::ShowLine(const std::string& line, TextCategory category,
                          const THighlightRule* highlight) {
    const bool noDisplay = line == kNoDisplayText;
    ShowInWindow(noDisplay ? std::string_view{} : Trimmed(line), category, noDisplay, FollowEndMark,
                 highlight);
}

// While away, the lines for the user (and the highlighted ones) go to the away window as well.
void ClientCore::CopyToAwayWindow(const std::string& line, TextCategory category,
                                  const THighlightRule* highlight) {
    if (Preferences.AwayWin && Presence.Away() &&
        (category == tcMe || category == tcAboutMe || highlight != nullptr)) {
        TextView.AwayAppend(std::string(RightTrimmed(line)));
    }
}

} // namespace ivok
