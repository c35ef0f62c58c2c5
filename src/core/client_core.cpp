// SPDX-License-Identifier: GPL-2.0-or-later
// ClientCore: records, outgoing commands, the input line, logs and the roster wrappers.
#include "client_core.h"

#include "cp1252.h"
#include "idle_away.h"
#include "log_file.h"
#include "subs_cmd.h"

#include <chrono>
#include <cstring>
#include <random>

namespace ivok {

// Turns the user's actions into server commands and keeps the records, the session log and the
// users window in step with them. Commands leave through Send, while text that the window drops
// comes back through LogUpdate into LogLines, from which WriteLogFile later builds the file.
// Roster changes only mark the users window as due; PublishUsers then hands it one fresh copy.
// LoadSettings has to run before the operations that rely on the stored preferences and style.
std::string UserMenuCommand(TUserCommand command, std::string_view login) {
    std::string verb;
    std::string suffix;
    switch (command) {
    case TUserCommand::Beep:
        verb = "beep ";
        break;
    case TUserCommand::Finger:
        verb = "finger ";
        break;
    case TUserCommand::Kick:
        verb = "kick ";
        break;
    case TUserCommand::NoCrypt:
        suffix = " 0";
        break;
    case TUserCommand::None:
        suffix = " -1";
        break;
    case TUserCommand::Sleep:
        suffix = " -2";
        break;
    case TUserCommand::Crazy:
        suffix = " -3";
        break;
    case TUserCommand::Shuffle:
        suffix = " -4";
        break;
    case TUserCommand::Vowel:
        suffix = " -5";
        break;
    case TUserCommand::Baillon:
        suffix = " -6";
        break;
    }
    // An empty verb means one of the crypt items, which differ only in their suffix: Crazy for bob
    // gives `chcrypt bob -3`, while Beep gives `beep bob`.
    if (verb.empty()) {
        verb = "chcrypt ";
    }
    return verb + std::string(login) + suffix + "\r\n";
}

ClientCore::ClientCore(IView& view, IConnection& connection, IRecordStore& store,
                       std::string programDirectory)
    : ClientCore(TViews{view, view, view, view}, connection, store, std::move(programDirectory)) {}

// The reconnect policy gets a lambda that looks up Random at each call, so a source set later by a
// test takes effect. The 0.0 covers an empty Random, as it is until the body below fills it.
ClientCore::ClientCore(const TViews& views, IConnection& connection, IRecordStore& store,
                       std::string programDirectory)
    : TextView(views.Text), UsersView(views.Users), StatusView(views.Status),
      Prompts(views.Prompts), Conn(connection), Store(store),
      ProgramDir(std::move(programDirectory)),
      Reconnecter([this] { return Random ? Random() : 0.0; }) {
    // Room for the longest pending text is taken once, so that filling it up to kReadMax needs no
    // reallocation.
    Pending.reserve(kReadMax + 1);
    SteadyClock = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    Random = [engine = std::mt19937(std::random_device{}())]() mutable {
        return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    };
}

// Each read supplies the section name for the next: the preferences name the session, and the
// session names its style.
void ClientCore::LoadSettings() {
    Store.ReadMainParam(Preferences);
    Store.ReadConfigParam(CurrentConfig, Preferences.DefaultConfiguration);
    Store.ReadStyleParam(CurrentStyle, CurrentConfig.Style);
    FillHandOver();
}

void ClientCore::FillHandOver() {
    HandOverSet.Main = Preferences;
    HandOverSet.Config = CurrentConfig;
    HandOverSet.Style = CurrentStyle;
}

void ClientCore::ApplyOptions(const TMainParam& taken) {
    // The hand-over set has to be updated before RestartKeepAlive, which takes its on/off decision
    // from there and its period from Preferences.
    HandOverSet.Main = taken;
    Preferences = taken;
    Store.WriteMainParam(Preferences);
    RestartKeepAlive();
    // What the file holds now is what counts.
    Store.ReadMainParam(Preferences);
    TextView.SetTextBackground(TextInColour());
}

void ClientCore::SavePreferences() {
    Store.WriteMainParam(Preferences);
}

void ClientCore::SetUsersWindowShown(bool shown) {
    Preferences.LoginWin = shown;
    if (shown) {
        // Marking the rows as due first makes PublishUsers send them even when the roster has not
        // changed since the last time.
        UsersDue();
        PublishUsers();
    }
}

bool ClientCore::ToggleWindowLock() {
    Preferences.MoveAllWin = !Preferences.MoveAllWin;
    return Preferences.MoveAllWin;
}

void ClientCore::OpenNotificationSound() {
    SoundOpen = "open " + Preferences.WavFile + " alias sound";
    StatusView.SoundCommand(SoundOpen);
}

void ClientCore::Send(std::string_view bytes) {
    Conn.Send(bytes);
}

// The `ivok::` is needed because this member hides the free function of the same name.
std::string ClientCore::SubsCmd(std::string_view text) const {
    return ivok::SubsCmd(text, Login);
}

void ClientCore::TimerKATimer() {
    // A minute count of 0 silences the keepalive here, even if the window's timer is still
    // running.
    if (Conn.IsOpen() && Preferences.KeepAliveMinutes > 0) {
        Send(SubsCmd(Preferences.KeepAliveCmd) + "\r\n");
    }
}

void ClientCore::RestartKeepAlive() {
    // With 0 minutes the timer is neither stopped nor started. Otherwise it starts afresh with the
    // period in milliseconds: 5 minutes give 300000.
    if (HandOverSet.Main.KeepAliveMinutes > 0) {
        StatusView.KeepAliveStop();
        StatusView.KeepAliveStart(Preferences.KeepAliveMinutes * 60000);
    }
}

void ClientCore::SpeedButtonOnClick(int index) {
    if (index < 0 || index >= kMaxButtons) {
        return;
    }
    // Button commands go out exactly as stored: no expansion.
    Send(CurrentStyle.Button[static_cast<std::size_t>(index)].Command + "\r\n");
    FollowEndMark = true;
}

void ClientCore::SendUserCommand(TUserCommand command, std::string_view login) {
    Send(UserMenuCommand(command, login));
}

void ClientCore::KeyDown(bool completionKey) {
    // Lowered at each key, so KeyDown has to come before the key's own action: SendInputLine
    // raises the mark again.
    FollowEndMark = false;
    if (!completionKey) {
        Completion.EndCycle();
    }
}

void ClientCore::SendInputLine(const std::string& inputText) {
    FollowEndMark = true;
    Completion.Clear();
    TSendPlan plan = PlanSend(inputText);
    if (!plan.HistoryEntry.empty()) {
        History.Add(std::move(plan.HistoryEntry));
    }
    for (const std::string& write : plan.Writes) {
        Send(write);
    }
    // Done even when nothing was added, so the next step back through the history does not go on
    // from an old position.
    History.ResetPosition();
}

TInputEdit ClientCore::TellKey() const {
    return {true, TellLine(Roster.LastTellPartner()), 0, false};
}

TInputEdit ClientCore::TextSendChange(const std::string& inputText) const {
    return ivok::TextSendChange(inputText, Preferences.CompletionKey, Completion.CompletionCaret());
}

void ClientCore::WhoKey() {
    if (Who.AskByKey()) {
        Send("who all\r\n");
    }
}

void ClientCore::EscapeAway() {
    SendAway(true);
}

void ClientCore::SendAway(bool on) {
    // Only the command goes out; the away state in Presence is not touched here.
    Send(on ? kAwayOnCommand : kAwayOffCommand);
}

TColor ClientCore::TextInColour() const {
    return Presence.Away() ? CurrentStyle.AwayColor : CurrentStyle.Background;
}

// --- logs ---

void ClientCore::LogUpdate() {
    for (const std::string& line : TextView.ShownLines()) {
        LogLines.Append(line);
    }
    // Keeping comes after the last append, so that a later ForgetUnkept spares these lines and
    // those the window dropped earlier.
    LogLines.Keep();
}

void ClientCore::LogUpdate(const TDroppedLines& droppedLines) {
    for (std::size_t line = 0; line < droppedLines.Count(); ++line) {
        LogLines.Append(droppedLines.Line(line));
    }
}

void ClientCore::LogUpdate(const std::vector<std::string>& droppedLines) {
    for (const std::string& line : droppedLines) {
        LogLines.Append(line);
    }
}

void ClientCore::ShowInWindow(std::string_view text, TextCategory category, bool noDisplay,
                              bool followEnd, const THighlightRule* highlight) {
    // A copy, so the highlight's colour applies to this line alone and the style keeps its own.
    TFontParam look = CurrentStyle.look(category);
    if (highlight != nullptr) {
        look.Color = highlight->Color;
    }
    const TDroppedLines dropped = TextView.AppendLine(text, category, look, noDisplay, followEnd);
    if (!dropped.Empty()) {
        LogUpdate(dropped);
    }
}

void ClientCore::InsertInWindow(std::string_view text, const TFontParam& look) {
    const TDroppedLines dropped = TextView.InsertAtEnd(text, look);
    if (!dropped.Empty()) {
        LogUpdate(dropped);
    }
}

void ClientCore::ClearWindow() {
    TextView.ClearText();
}

void ClientCore::ClearTextUnsaved() {
    ClearWindow();
    // The window's dropped lines go with the rest of its text; otherwise the log would hold the
    // beginning of a text whose end was never saved.
    LogLines.ForgetUnkept();
}

std::string LogErrorText(const std::string& path, int error) {
    return " Session log file error !\n" + Utf8ToCp1252(path) +
           "\nnot written: " + std::strerror(error);
}

std::string ClientCore::CurrentLogFileName() const {
    return LogFileName(Login, StartTime, EndTime);
}

void ClientCore::WriteLogFile(const std::string& path, bool append) {
    TFileReplacement file(path, append);
    // Piece by piece: a day's log is never held in memory whole.
    LogLines.ReadBack([&file](std::string_view piece) { file.Write(Cp1252ToUtf8(piece)); });
    // The lines still in the window are the newest and go last. The buffer argument is empty
    // because the spool was written just above.
    file.Write(Cp1252ToUtf8(LogContents({}, TextView.ShownLines())));
    if (!file.Commit()) {
        Prompt({"IVOK Error :", LogErrorText(path, file.Error()), TMsgIcon::Information,
                TMsgButtons::Ok, TMsgResult::Ok});
    }
}

void ClientCore::LogSave(const std::string& name) {
    if (LogLines.Empty() && TextView.ShownLines().empty()) {
        return;
    }
    // With AutoLog the text is appended to the file in the program directory without asking.
    // Otherwise a refusal at either question leaves no file written.
    if (Preferences.AutoLog) {
        WriteLogFile(ProgramDir + "/" + name, true);
        return;
    }
    const TMsgResult answer =
        Prompt({"IVOK Message :", " Save session log ?", TMsgIcon::Information,
                TMsgButtons::OkCancel, TMsgResult::Cancel});
    if (answer != TMsgResult::Ok) {
        return;
    }
    // AskLogFile is called directly, not through Prompt, so the users window has to be brought up
    // to date here.
    PublishUsers();
    const std::optional<std::string> path = Prompts.AskLogFile(name, ProgramDir);
    if (!path) {
        return;
    }
    WriteLogFile(*path, false);
}

// --- roster wrappers ---

std::size_t ClientCore::LoginMakeList(std::string_view afterHeader) {
    Completion.Clear();
    // The new table replaces the roster, so the old users go before the first row is read.
    Roster.Clear();
    Roster.NoteWhoTableRead();
    Who.HeaderRead();
    return ReadWhoRows(afterHeader);
}

void ClientCore::RefreshUsersAfterUpdate() {
    // A hidden list is not marked; SetUsersWindowShown marks it when it is shown again.
    if (Roster.Changed() && Showing.UsersList && Showing.MainWindow) {
        UsersDue();
    }
}

// Builds a complete copy. The rows depend on the own login, the away state and the current channel
// as well as on the roster, so a change in those also calls for UsersDue.
TUsersPane ClientCore::UsersPane() const {
    TUsersPane pane;
    pane.Rows.reserve(Roster.Users().size());
    for (const _user& user : Roster.Users()) {
        pane.Rows.push_back(UserRowText(user, Login, Presence.Away(), Roster.CurrentChannel()));
    }
    pane.Away = Presence.Away();
    pane.Style = CurrentStyle;
    return pane;
}

void ClientCore::PublishUsers() {
    if (Told.TakeUsersDue()) {
        UsersView.ShowUsers(UsersPane());
    }
}

void ClientCore::Enable(TControl control, bool enabled) {
    if (Told.EnabledChanges(control, enabled)) {
        StatusView.SetEnabled(control, enabled);
    }
}

TMsgResult ClientCore::Prompt(const TMessage& message) {
    // The users window is up to date under a prompt, whose loop may paint it.
    PublishUsers();
    return Prompts.ShowMessage(message);
}

void ClientCore::LoginUpdateList(std::string_view line) {
    Roster.LoginUpdateList(line);
    RefreshUsersAfterUpdate();
}

void ClientCore::StateUpdateList(std::string_view line) {
    Roster.StateUpdateList(line);
    RefreshUsersAfterUpdate();
    std::string caption = Caption();
    // The window hears of the caption only when its text differs from the last one sent, since
    // many state lines leave it as it was.
    if (caption != LastCaption) {
        StatusView.SetCaption(caption);
        LastCaption = std::move(caption);
    }
}

std::string ClientCore::Caption() const {
    return CaptionText(Preferences.Title, Roster.CurrentChannel(), Roster.Topic());
}

} // namespace ivok
