// SPDX-License-Identifier: GPL-2.0-or-later
// ClientCore: starting a session, the socket events, reconnecting and closing.
#include "client_core.h"

#include <charconv>

namespace ivok {

namespace {

// The port text as a decimal number from 0 to 65535; anything else abandons the start.
std::uint16_t ParsePort(const std::string& text) {
    if (text.empty()) {
        return kDefaultPort;
    }
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value > 65535) {
        throw TPortError("'" + text + "' is not a valid integer value");
    }
    return static_cast<std::uint16_t>(value);
}

TMessage ErrorBox(std::string text) {
    return {"IVOK Error :", std::move(text), TMsgIcon::Error, TMsgButtons::Ok, TMsgResult::Ok};
}

std::string SocketErrorText(TSocketError kind) {
    switch (kind) {
    case TSocketError::General:
        return "Error during connection.    ";
    case TSocketError::Connect:
        return "Connection refused !\nMaybe, the server is down ...    ";
    case TSocketError::Receive:
        break;
    }
    return "No Connection !\nMaybe, the server is down ...    ";
}

} // namespace

void ClientCore::UpdateStyle(const std::string& sectionName) {
    Store.ReadConfigParam(CurrentConfig, sectionName);
    Store.ReadStyleParam(CurrentStyle, CurrentConfig.Style);
    View.BuildCommandButtons(CurrentStyle, LoggedIn());
    // The users window is drawn in the style too.
    if (View.IsUsersWindowShown()) {
        UsersDue();
        PublishUsers();
    }
}

void ClientCore::RunSession(const std::string& sectionName) {
    // A connection still up ends first, with its whole disconnection handling, while the text
    // window still holds its session: a log written then is the session's, under its own times.
    if (Connected()) {
        ClientSocketDisconnect();
        if (Ending) {
            return;
        }
    }
    // Nothing of the previous connection carries over: neither text held back from it nor a
    // who key pressed while it was down.
    Pending.clear();
    Who.NewSession();
    Clock(StartTime);
    SessionSection = sectionName;

    Completion.Clear();
    History.ResetPosition();
    View.ResetSessionView();
    Roster.Clear();

    ButtonsBuiltMark = true;
    Enable(TControl::InputLine, true);
    Enable(TControl::TextIn, true);
    View.KeepAliveStop();
    ClearTextUnsaved();

    Store.ReadConfigParam(CurrentConfig, sectionName);
    UpdateStyle(sectionName);

    const std::string host = CurrentConfig.Server;
    const std::uint16_t port = ParsePort(CurrentConfig.Port);

    View.SetStatusPanel(kPanelSession,
                        "Session : " + (sectionName.size() > 2 ? sectionName.substr(2) : ""));

    CloseSocket();
    if (Ending) {
        return;
    }
    Conn.Open(host, port);
    SessionPhase = TSessionPhase::Connecting;

    View.SetStatusPanel(kPanelServer, "Server : " + host + " - Port : " + std::to_string(port));
    View.SetStatusPanel(kPanelState, "State : Connection");

    if (Preferences.KeepAliveMinutes > 0) {
        View.KeepAliveStart(Preferences.KeepAliveMinutes * 60000);
    }
    View.SetTextBackground(CurrentStyle.Background);
    View.SetTextFont(CurrentStyle.Font);
}

void ClientCore::CloseSocket() {
    if (Connected()) {
        ClientSocketDisconnect(); // closes it, after the full disconnection handling
    } else if (Conn.IsOpen()) {
        Conn.Close();
        SessionPhase = TSessionPhase::Idle;
    }
}

void ClientCore::ClientSocketConnecting() {
    Enable(TControl::InputLine, false);
    Enable(TControl::TextIn, false);
    Enable(TControl::UsersList, false);
}

void ClientCore::ClientSocketConnect() {
    if (SessionPhase != TSessionPhase::LoggedIn) {
        SessionPhase = TSessionPhase::Connected;
    }
    View.SetStatusPanel(kPanelState, "State : Connected");
    Presence.CameBack();
    View.QuietTimerStart(kServerQuietMs);
}

void ClientCore::ServerQuiet() {
    if (SessionPhase == TSessionPhase::Connected) {
        ShowNotice(kWaitingNotice);
    }
}

void ClientCore::ShowNotice(std::string_view text) {
    ShowInWindow(text, tcServer, false, false);
}

void ClientCore::ClientSocketError(TSocketError kind) {
    // A session run by itself that never got through: say where the server is changed, since
    // nothing on the screen shows the way to the options.
    const bool autorunFailed = SessionPhase == TSessionPhase::Connecting && Preferences.Autorun;
    View.SetStatusPanel(kPanelState, "State : Disconnect");
    View.SetStatusPanel(kPanelServer, "Server : Unavailable");
    View.SetTextBackground(CurrentStyle.AwayColor);
    Prompt(ErrorBox(SocketErrorText(kind) + (autorunFailed ? kChangeServerHint : "")));
    CloseSocket();
}

void ClientCore::ServerClosed() {
    ClientSocketDisconnect();
    if (!Ending) {
        ShowNotice(kServerClosedNotice);
    }
}

void ClientCore::ClientSocketDisconnect() {
    // The lines held back for their line end are shown now, a last unfinished one as it is:
    // no more text will complete them.
    if (!Pending.empty()) {
        std::string held;
        held.swap(Pending);
        Pending.reserve(kReadMax + 1);
        SocketProcess(std::move(held));
        if (!Connected()) {
            PublishUsers();
            return; // a line just shown ran the disconnection already
        }
    }
    View.QuietTimerStop();
    Who.RowsEnded();

    Clock(EndTime);
    const std::string logName = CurrentLogFileName();
    const bool wasLoggedIn = LoggedIn();

    Conn.Close();
    SessionPhase = TSessionPhase::Idle;

    View.SetStatusPanel(kPanelState, "State : Disconnect");
    View.SetStatusPanel(kPanelServer, "Server : Unaviable");

    View.SetTextBackground(CurrentStyle.AwayColor);
    Presence.WentAway();

    if (View.IsUsersWindowShown()) {
        UsersDue();
    }
    PublishUsers();

    if (Presence.Kicked()) {
        View.BringToFront();
        Prompt({"IVOK Message :", Presence.KickMessage(), TMsgIcon::None, TMsgButtons::Ok,
                TMsgResult::Ok});
        LogSave(logName);
        Ending = true;
        View.EndProgram();
        return;
    }

    Clock(EndTime);
    // The automatic log is written whoever ends a logged-in connection: the server, the
    // network or the user.
    if (Preferences.AskforLog || (wasLoggedIn && Preferences.AutoLog)) {
        LogSave(logName);
    }
    FirstReadMark = false;
}

void ClientCore::Reconnect() {
    const bool open = Conn.IsOpen();
    const TMsgResult answer =
        Prompt({"IVOK Message :", open ? " Quit and reconnect ?  " : " Reconnect ?  ",
                TMsgIcon::Information, TMsgButtons::OkCancel, TMsgResult::Ok});
    if (answer != TMsgResult::Ok) {
        return;
    }

    View.KeepAliveStop();
    if (LoggedIn()) {
        Send("quit\r\n");
    } else {
        ClearTextUnsaved();
        CloseSocket();
        View.KeepAliveStop();
    }

    if (Preferences.Autorun) {
        RunSession(Preferences.DefaultConfiguration);
    } else {
        PublishUsers();
        const std::optional<std::string> chosen = View.PickSession();
        if (!chosen) {
            Ending = true;
            View.EndProgram();
            return;
        }
        RunSession("C_" + *chosen);
    }
    RestartKeepAlive();
}

void ClientCore::FormClose() {
    if (LoggedIn() && (Preferences.AskforLog || Preferences.AutoLog || Presence.Kicked())) {
        Clock(EndTime);
        LogSave(CurrentLogFileName());
    }
    Roster.Clear();
}

} // namespace ivok
