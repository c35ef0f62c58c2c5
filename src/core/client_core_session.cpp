// SPDX-License-Identifier: GPL-2.0-or-later
// ClientCore: starting a session, the socket events, reconnecting and closing.
#include "client_core.h"

#include <algorithm>
#include <charconv>
#include <utility>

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

// A box's text as one line of the text window.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

const char* FaultText(TTlsFault fault) {
    switch (fault) {
    case TTlsFault::Expired:
        return "it has expired";
    case TTlsFault::NotYetValid:
        return "it is not valid yet";
    case TTlsFault::SelfSigned:
        return "it is self-signed";
    case TTlsFault::WrongName:
        return "it was made for another server name";
    case TTlsFault::Untrusted:
        break;
    }
    return "no trusted authority vouches for it";
}

} // namespace

std::string ShownFingerprint(std::string_view hex) {
    std::string shown;
    for (std::size_t i = 0; i < hex.size(); ++i) {
        if (i > 0 && i % 2 == 0) {
            shown += ':';
        }
        const char c = hex[i];
        shown += c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return shown;
}

std::string TlsRefusalText(const TTlsRefusal& refusal) {
    std::string text;
    if (refusal.PinChanged) {
        text = "The server's certificate has changed since you trusted it: the connection "
               "was refused.";
    } else {
        text = "The server's certificate was refused: ";
        for (std::size_t i = 0; i < refusal.Faults.size(); ++i) {
            text += (i > 0 ? ", " : "") + std::string(FaultText(refusal.Faults[i]));
        }
        if (refusal.Faults.empty()) {
            text += FaultText(TTlsFault::Untrusted);
        }
        text += '.';
    }
    text += "\nSHA-256: " + ShownFingerprint(refusal.Fingerprint) +
            "\n\nNothing was sent to the server. Trust " +
            (refusal.PinChanged ? "the new" : "this") + " certificate for this session ?";
    return text;
}

void ClientCore::UpdateStyle(const std::string& sectionName) {
    Store.ReadConfigParam(CurrentConfig, sectionName);
    Store.ReadStyleParam(CurrentStyle, CurrentConfig.Style);
    StatusView.BuildCommandButtons(CurrentStyle, LoggedIn());
    // The users window is drawn in the style too.
    if (Showing.UsersList) {
        UsersDue();
        PublishUsers();
    }
}

void ClientCore::RunSession(const std::string& sectionName) {
    const bool attempt = std::exchange(AttemptRun, false);
    if (!attempt) {
        // A session the user starts: what ends now, the user ended, and no earlier wait goes on.
        UserEnding = true;
        Reconnecter.SessionStarted();
        if (ReconnectTimer) {
            ReconnectTimer(std::nullopt);
        }
    }
    // A connection still up ends first, with its whole disconnection handling, while the text
    // window still holds its session: a log written then is the session's, under its own times.
    if (Connected()) {
        ClientSocketDisconnect();
        if (Ending) {
            return;
        }
    }
    UserEnding = false;
    LoginRefused = false;
    TlsRefusedMark = false;
    // Nothing of the previous connection carries over: neither text held back from it nor a
    // who key pressed while it was down.
    Pending.clear();
    Who.NewSession();
    Clock(StartTime);
    SessionSection = sectionName;

    Completion.Clear();
    History.ResetPosition();
    StatusView.ResetSessionView();
    Roster.Clear();

    ButtonsBuiltMark = true;
    Enable(TControl::InputLine, true);
    Enable(TControl::TextIn, true);
    StatusView.KeepAliveStop();
    // An attempt goes on in the same window: the conversation before the loss stays readable.
    if (!attempt) {
        ClearTextUnsaved();
    }

    Store.ReadConfigParam(CurrentConfig, sectionName);
    Store.ReadLinkParam(CurrentLink, sectionName);
    Reconnecter.SetEnabled(CurrentLink.Reconnect);
    UpdateStyle(sectionName);

    const std::string host = CurrentConfig.Server;
    const std::uint16_t port = ParsePort(CurrentConfig.Port);

    StatusView.SetStatusPanel(kPanelSession,
                              "Session : " + (sectionName.size() > 2 ? sectionName.substr(2) : ""));

    CloseSocket();
    if (Ending) {
        return;
    }
    Conn.SetSecurity(CurrentLink.Tls, CurrentLink.TlsFingerprint);
    Conn.Open(host, port);
    SessionPhase = TSessionPhase::Connecting;

    StatusView.SetStatusPanel(kPanelServer,
                              "Server : " + host + " - Port : " + std::to_string(port));
    StatusView.SetStatusPanel(kPanelState, "State : Connection");

    if (Preferences.KeepAliveMinutes > 0) {
        StatusView.KeepAliveStart(Preferences.KeepAliveMinutes * 60000);
    }
    TextView.SetTextBackground(CurrentStyle.Background);
    TextView.SetTextFont(CurrentStyle.Font);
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
    StatusView.SetStatusPanel(kPanelState, "State : Connected");
    Presence.CameBack();
    Reconnecter.Connected(SteadyClock());
    StatusView.QuietTimerStart(kServerQuietMs);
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
    const bool wasConnected = Connected();
    StatusView.SetStatusPanel(kPanelState, "State : Disconnect");
    StatusView.SetStatusPanel(kPanelServer, "Server : Unavailable");
    TextView.SetTextBackground(CurrentStyle.AwayColor);
    // When the client will try again by itself, no box waits for a person: one line says it.
    if (Reconnecter.WouldWait(SteadyClock(), LinkEndKind())) {
        ShowNotice(OneLine(SocketErrorText(kind)));
    } else {
        Prompt(ErrorBox(SocketErrorText(kind) + (autorunFailed ? kChangeServerHint : "")));
    }
    CloseSocket();
    if (!wasConnected && !Ending) {
        LinkEnded(); // a connected one ended through the disconnection handling
    }
}

TLinkEnd ClientCore::LinkEndKind() const {
    if (Presence.Kicked()) {
        return TLinkEnd::Kicked;
    }
    if (UserEnding) {
        return TLinkEnd::UserEnded;
    }
    if (LoginRefused || TlsRefusedMark) {
        return TLinkEnd::LoginRefused;
    }
    return TLinkEnd::Lost;
}

void ClientCore::LinkEnded() {
    if (Reconnecter.Ended(SteadyClock(), LinkEndKind())) {
        StartReconnectWait();
    } else if (ReconnectTimer) {
        ReconnectTimer(std::nullopt);
    }
}

void ClientCore::StartReconnectWait() {
    const TMillis delay = std::max<TMillis>(0, Reconnecter.Deadline() - SteadyClock());
    StatusView.SetStatusPanel(kPanelServer, ReconnectStatusText(delay, Reconnecter.Attempt()));
    if (ReconnectTimer) {
        ReconnectTimer(delay);
    }
}

std::optional<std::string> ClientCore::ReconnectStatus() const {
    if (!Reconnecter.Waiting()) {
        return std::nullopt;
    }
    return ReconnectStatusText(Reconnecter.Deadline() - SteadyClock(), Reconnecter.Attempt());
}

void ClientCore::ReconnectDue() {
    if (Ending || !Reconnecter.Start()) {
        return;
    }
    if (ReconnectTimer) {
        ReconnectTimer(std::nullopt);
    }
    ShowNotice(ReconnectAttemptText(Reconnecter.Attempt()));
    AttemptRun = true;
    RunSession(SessionSection);
}

bool ClientCore::CancelReconnect() {
    if (!Reconnecter.Waiting()) {
        return false;
    }
    Reconnecter.Cancel();
    if (ReconnectTimer) {
        ReconnectTimer(std::nullopt);
    }
    StatusView.SetStatusPanel(kPanelServer, "Server : Unaviable");
    return true;
}

void ClientCore::TlsRefused(const TTlsRefusal& refusal) {
    TlsRefusedMark = true;
    StatusView.SetStatusPanel(kPanelState, "State : Disconnect");
    StatusView.SetStatusPanel(kPanelServer, "Server : Unavailable");
    TextView.SetTextBackground(CurrentStyle.AwayColor);
    const bool wasConnected = Connected();
    CloseSocket();
    if (!wasConnected) {
        LinkEnded();
    }
    if (Ending) {
        return;
    }
    const TMsgResult answer =
        Prompts.ShowMessage({"IVOK Warning :", TlsRefusalText(refusal), TMsgIcon::Warning,
                             TMsgButtons::OkCancel, TMsgResult::Cancel});
    if (answer != TMsgResult::Ok || refusal.Fingerprint.empty()) {
        return;
    }
    TLinkParam link;
    Store.ReadLinkParam(link, SessionSection);
    link.TlsFingerprint = refusal.Fingerprint;
    Store.WriteLinkParam(SessionSection, link);
    RunSession(SessionSection);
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
    StatusView.QuietTimerStop();
    Who.RowsEnded();

    Clock(EndTime);
    const std::string logName = CurrentLogFileName();
    const bool wasLoggedIn = LoggedIn();

    Conn.Close();
    SessionPhase = TSessionPhase::Idle;

    StatusView.SetStatusPanel(kPanelState, "State : Disconnect");
    StatusView.SetStatusPanel(kPanelServer, "Server : Unaviable");

    TextView.SetTextBackground(CurrentStyle.AwayColor);
    Presence.WentAway();

    if (Showing.UsersList) {
        UsersDue();
    }
    PublishUsers();

    if (Presence.Kicked()) {
        StatusView.BringToFront();
        Prompt({"IVOK Message :", Presence.KickMessage(), TMsgIcon::None, TMsgButtons::Ok,
                TMsgResult::Ok});
        LogSave(logName);
        Ending = true;
        LinkEnded();
        StatusView.EndProgram();
        return;
    }

    Clock(EndTime);
    // The automatic log is written whoever ends a logged-in connection: the server, the
    // network or the user.
    if (Preferences.AskforLog || (wasLoggedIn && Preferences.AutoLog)) {
        LogSave(logName);
    }
    FirstReadMark = false;
    LinkEnded();
}

void ClientCore::Reconnect() {
    // While waiting to come back, F8 comes back now, without a question.
    if (Reconnecter.Waiting()) {
        ReconnectDue();
        return;
    }
    const bool open = Conn.IsOpen();
    const TMsgResult answer =
        Prompt({"IVOK Message :", open ? " Quit and reconnect ?  " : " Reconnect ?  ",
                TMsgIcon::Information, TMsgButtons::OkCancel, TMsgResult::Ok});
    if (answer != TMsgResult::Ok) {
        return;
    }

    StatusView.KeepAliveStop();
    if (LoggedIn()) {
        Send("quit\r\n");
    } else {
        ClearTextUnsaved();
        CloseSocket();
        StatusView.KeepAliveStop();
    }

    if (Preferences.Autorun) {
        RunSession(Preferences.DefaultConfiguration);
    } else {
        PublishUsers();
        const std::optional<std::string> chosen = Prompts.PickSession();
        if (!chosen) {
            Ending = true;
            StatusView.EndProgram();
            return;
        }
        RunSession("C_" + *chosen);
    }
    RestartKeepAlive();
}

void ClientCore::FormClose() {
    UserEnding = true;
    Reconnecter.Cancel();
    if (ReconnectTimer) {
        ReconnectTimer(std::nullopt);
    }
    if (LoggedIn() && (Preferences.AskforLog || Preferences.AutoLog || Presence.Kicked())) {
        Clock(EndTime);
        LogSave(CurrentLogFileName());
    }
    Roster.Clear();
}

} // namespace ivok
