// SPDX-License-Identifier: GPL-2.0-or-later
// ClientCore: everything the client knows and decides between the socket, the settings and the
// main window, without widgets. TFormIVOK owns one, implements IView and IConnection, and
// forwards its socket, timer and key events to the operations of the same names here.
//
// Wiring, in short:
//   start-up       LoadSettings, OpenNotificationSound; first showing: RunSession(section)
//   socket         hostFound -> ClientSocketConnecting, connected -> ClientSocketConnect,
//                  bytes read -> Receive, errorOccurred -> ClientSocketError,
//                  disconnected (not after Close) -> ClientSocketDisconnect
//   TimerKA        TimerKATimer
//   every key      KeyDown(isCompletionKey) first, then: completion key -> Complete, Enter ->
//                  SendInputLine, tell key -> TellKey, Up/Down -> HistoryBack/HistoryForward
//                  (apply Beep and the text), F5 -> WhoKey, F8 -> Reconnect,
//                  F11 -> UpdateStyle(CurrentSession()), Esc with UseESC -> EscapeAway
//   input changed  TextSendChange, then apply the result
//   buttons, menu  SpeedButtonOnClick(index), SendUserCommand(item, target)
//   close          FormClose, SavePreferences (the window writes the positions itself)
//   options        FillHandOver, the dialog on a copy of HandOver(), ApplyOptions on OK
#pragma once

#include "classify.h"
#include "connection.h"
#include "highlight.h"
#include "input_logic.h"
#include "log_spool.h"
#include "presence.h"
#include "reconnect_policy.h"
#include "record_store.h"
#include "roster.h"
#include "session_log.h"
#include "settings.h"
#include "view.h"
#include "view_told.h"
#include "who_request.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

inline constexpr std::uint16_t kDefaultPort = 4000;
// One read takes at most this many bytes; the pending text never holds more.
inline constexpr std::size_t kReadMax = 16383;
// The one-byte text that stands for a line that is not shown.
inline constexpr char kNoDisplay = '\x06';

// Added to the error of an autorun session that could not connect.
inline constexpr const char* kChangeServerHint = "\n\nPress F1 to change the server "
                                                 "(options, Connections page).";

enum class TSocketError { General, Receive, Connect };

// How long a server may stay silent after the connect before the window says it is waited for.
inline constexpr int kServerQuietMs = 5000;
// What the window says of a silent server and of one that closed the connection (Windows-1252:
// 0x85 is the ellipsis).
inline constexpr std::string_view kWaitingNotice = "Connected, waiting for the server\x85";
inline constexpr std::string_view kServerClosedNotice = "The server closed the connection";

// Where the session's connection and login stand. A session start or a disconnection goes back
// to Idle; a session start opens the socket (Connecting); the socket's connect event makes it
// Connected; the first bytes the server sends make it Heard; the server's welcome makes it
// LoggedIn.
enum class TSessionPhase { Idle, Connecting, Connected, Heard, LoggedIn };

// The items of the user menu.
enum class TUserCommand {
    Beep,
    Finger,
    Kick,
    NoCrypt,
    None,
    Sleep,
    Crazy,
    Shuffle,
    Vowel,
    Baillon
};
std::string UserMenuCommand(TUserCommand command, std::string_view login);

// A start abandoned because the session's port is not a decimal number; the window shows it
// in the standard error box.
class TPortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The records the options dialog works on: copies of the current ones, taken when the dialog
// opens.
struct TOptionsHandOver {
    TMainParam Main;
    TConfigParam Config;
    TStyleParam Style;
};

// The warning of a refused TLS link (Windows-1252), and a fingerprint as it is shown there:
// upper-case byte pairs between colons.
std::string TlsRefusalText(const TTlsRefusal& refusal);
std::string ShownFingerprint(std::string_view hex);

// The error box text of a session log that was not written: what, where and why.
std::string LogErrorText(const std::string& path, int error);

// The windows the core talks to, each through the interface of its job.
struct TViews {
    ITextView& Text;
    IUsersView& Users;
    IStatusView& Status;
    IPromptView& Prompts;
};

// What the main window reports of itself: whether it is shown (a minimised window is) and
// whether its users list is.
struct TWindowShowing {
    bool MainWindow = false;
    bool UsersList = false;
};

class ClientCore {
public:
    ClientCore(const TViews& views, IConnection& connection, IRecordStore& store,
               std::string programDirectory);
    // One window that implements every interface.
    ClientCore(IView& view, IConnection& connection, IRecordStore& store,
               std::string programDirectory);

    // --- what the window reports of itself ---
    void MainWindowShown(bool shown) { Showing.MainWindow = shown; }
    void UsersListShown(bool shown) { Showing.UsersList = shown; }
    const TWindowShowing& WindowShowing() const { return Showing; }

    // --- records ---
    const TMainParam& MainParam() const { return Preferences; }
    const TOptionsHandOver& HandOver() const { return HandOverSet; }
    const TConfigParam& Config() const { return CurrentConfig; }
    const TStyleParam& Style() const { return CurrentStyle; }
    const std::string& CurrentSession() const { return SessionSection; }

    // Start-up: the preferences, the default session and its style, then the hand-over set.
    void LoadSettings();
    // Copies the current records into the hand-over set.
    void FillHandOver();
    // The options dialog closed with OK and gave back `taken`: it becomes the hand-over set's
    // preferences and the current ones, is written to the settings file, the keepalive restarts
    // when its minute count is above 0, the preferences are read back from the file, and the
    // text window takes its colour again.
    void ApplyOptions(const TMainParam& taken);
    // Writes the current preferences to the settings file (the main window closing).
    void SavePreferences();
    // The keys that change one preference: F2 shows or hides the users window (shown, it is
    // given its rows), F9 locks or unlocks moving the windows together (returns the new lock).
    void SetUsersWindowShown(bool shown);
    bool ToggleWindowLock();
    // Builds "open <WavFile> alias sound", keeps it for the bell and sends it once.
    void OpenNotificationSound();
    const std::string& SoundOpenCommand() const { return SoundOpen; }
    // The options dialog chose another sound file: the next beep opens this command's file.
    void SetSoundOpenCommand(std::string command) { SoundOpen = std::move(command); }
    // The highlight rules (at start and after the options dialog); `engine` compiles the
    // expressions among them and must outlive the core.
    void SetHighlightRules(const THighlightRules& rules, const IPatternEngine* engine);

    // --- session lifecycle ---
    // Throws TPortError when the session's port is not a decimal number (nothing is opened).
    void RunSession(const std::string& sectionName);
    void UpdateStyle(const std::string& sectionName);
    void ClientSocketConnecting();
    void ClientSocketConnect();
    // Shows the error and closes the socket.
    void ClientSocketError(TSocketError kind);
    // The connection ended: held lines are shown, then the disconnection handling runs.
    void ClientSocketDisconnect();
    // The server (or the network) closed the connection: the disconnection, then a word of it.
    void ServerClosed();
    // The quiet timer ran out: a connected server that has sent nothing yet is said to be
    // waited for.
    void ServerQuiet();
    // F8: ask, quit or close, start the next session, restart the keepalive.
    void Reconnect();
    // Closing the main window: the log when due, then the roster is emptied.
    void FormClose();

    // --- coming back by itself, and the encrypted link ---
    // The session's link settings, read at each session start.
    const TLinkParam& Link() const { return CurrentLink; }
    const TReconnectPolicy& ReconnectState() const { return Reconnecter; }
    // A steady clock in milliseconds and a random source in [0, 1); tests set their own.
    std::function<TMillis()> SteadyClock;
    std::function<double()> Random;
    // Starts the window's one-shot wait of `delayMs` for the next attempt, or stops it
    // (nothing): the window calls ReconnectDue when it runs out.
    std::function<void(std::optional<TMillis> delayMs)> ReconnectTimer;
    // The wait ran out, or the network came back: the next attempt starts now.
    void ReconnectDue();
    // Escape while waiting: no attempt follows. True when a wait was cancelled.
    bool CancelReconnect();
    // The status text while waiting, as of now; nothing when no wait is under way.
    std::optional<std::string> ReconnectStatus() const;
    // The TLS link was refused before anything was sent: say why, and offer to trust that
    // certificate for this session (which then starts again).
    void TlsRefused(const TTlsRefusal& refusal);

    // --- incoming text ---
    // Bytes the socket read, handed over by the window: taken as reads of at most kReadMax
    // bytes each.
    void Receive(std::string_view bytes);
    // One read's bytes (at most kReadMax): held or processed as a block. The users window is
    // given its rows at the end, when the read changed them.
    void ReceiveRead(std::string_view bytes);
    // Processes one block line by line.
    void SocketProcess(std::string block);

    // --- outgoing text ---
    void TimerKATimer();
    std::string SubsCmd(std::string_view text) const;
    void SpeedButtonOnClick(int index);
    void SendUserCommand(TUserCommand command, std::string_view login);
    // Stops the keepalive and starts it with the preference's period, when the hand-over set's
    // minute count is above 0 (options closed with OK, reconnect).
    void RestartKeepAlive();

    // --- input line ---
    // Every key lowers the follow-end mark first; keys other than the completion key end
    // the completion cycle.
    void KeyDown(bool completionKey);
    // Enter: sends the input text (one write per line, CR LF each) and stores it in the history.
    void SendInputLine(const std::string& inputText);
    TInputEdit TellKey() const;
    TInputEdit HistoryBack(const std::string& inputText) { return History.Back(inputText); }
    TInputEdit HistoryForward() { return History.Forward(); }
    TInputEdit Complete(const std::string& inputText, std::size_t caret) {
        return Completion.Complete(inputText, caret, Roster.Users());
    }
    TInputEdit TextSendChange(const std::string& inputText) const;
    // F5: asks for the user table unless one is already on its way.
    void WhoKey();
    // Escape with UseESC on: goes away before the window hides.
    void EscapeAway();
    // Away (Escape's command) or back, for going away when idle.
    void SendAway(bool on);
    const TInputHistory& InputHistory() const { return History; }
    const TCompletion& CompletionState() const { return Completion; }

    // --- logs ---
    // The clear-screen: every line of the text window joins the log buffer for good.
    void LogUpdate();
    // Lines the full text window dropped, oldest first, as the append that dropped them handed
    // them back. They join the log buffer as part of the window's text: a window emptied
    // without a clear-screen (a session start) forgets them.
    void LogUpdate(const TDroppedLines& droppedLines);
    void LogUpdate(const std::vector<std::string>& droppedLines);
    void LogSave(const std::string& name);
    std::string CurrentLogFileName() const;
    // Every line of the log buffer, oldest first (read back from its spool).
    std::vector<std::string> LogBuffer() const { return LogLines.AllLines(); }
    const TLogSpool& LogSpool() const { return LogLines; }
    // The lines the text window dropped since it was last emptied.
    std::vector<std::string> DroppedWindowLines() const { return LogLines.UnkeptLines(); }
    // The clock behind MakeDateTime; tests set a fixed one.
    std::function<void(TDateTime&)> Clock = MakeDateTime;

    // --- roster (the wrappers refresh the users window and the caption) ---
    // The roster from the rows of a who table: `afterHeader` is the block after the header
    // line, whose first line (the rule) is not a row. The table ends at its closing sentence
    // (the first line that begins with "<"); when the block ends first, the rows go on in the
    // next blocks. Returns how many bytes of `afterHeader` the table took.
    std::size_t LoginMakeList(std::string_view afterHeader);
    // A user table's rows are still arriving.
    bool WhoTableOpen() const { return Who.RowsOpen(); }
    void LoginUpdateList(std::string_view line);
    void StateUpdateList(std::string_view line);
    const TRoster& RosterState() const { return Roster; }
    const std::vector<_user>& Users() const { return Roster.Users(); }
    const std::string& CurrentChannel() const { return Roster.CurrentChannel(); }
    const std::string& Topic() const { return Roster.Topic(); }
    const std::string& LastTellPartner() const { return Roster.LastTellPartner(); }
    std::string Caption() const;
    // What the users window shows now.
    TUsersPane UsersPane() const;

    // --- session values and marks ---
    const std::string& OwnLogin() const { return Login; }
    const std::string& KickMessage() const { return Presence.KickMessage(); }
    const std::string& ExpandedBootCmd() const { return BootSent; }
    TSessionPhase Phase() const { return SessionPhase; }
    bool LoggedIn() const { return SessionPhase == TSessionPhase::LoggedIn; }
    bool Connected() const {
        return SessionPhase == TSessionPhase::Connected || SessionPhase == TSessionPhase::Heard ||
               SessionPhase == TSessionPhase::LoggedIn;
    }
    bool Away() const { return Presence.Away(); }
    bool Kicked() const { return Presence.Kicked(); }
    bool WhoTableExpected() const { return Who.Expected(); }
    bool WhoKeyMark() const { return Who.AskedByKey(); }
    bool FollowEnd() const { return FollowEndMark; }
    bool FirstRead() const { return FirstReadMark; }
    bool ButtonsBuilt() const { return ButtonsBuiltMark; }
    // The last read ended inside a line: it waits, held, for the rest.
    bool PartialBlock() const { return !Pending.empty(); }
    const std::string& PendingText() const { return Pending; }
    // The colour TextIn shows now: away colour while away, else the background colour.
    TColor TextInColour() const;

private:
    void BeginIncoming();
    // `afterLine`: the rest of the block. Returns how many bytes of it the line's steps took
    // (the rows after a who-table header).
    std::size_t ProcessLine(std::string& line, std::string_view afterLine);
    // Rows of an open who table at the start of `text`; returns the bytes they took.
    std::size_t ReadWhoRows(std::string_view text);
    // The steps of ProcessLine, in their order.
    void ClearScreenOnRequest(std::string& line);
    void RingBell(std::string& line);
    void HandleTelnet(std::string& line);
    void AnswerLoginPrompts(std::string& line);
    void FollowLoginOutcome(std::string& line);
    void ReadHallTopic(const std::string& line);
    void FollowAwayBackAndKick(const std::string& line, TextCategory category);
    std::size_t ReadWhoTableHeader(std::string& line, std::string_view afterLine);
    void SendBootCommandOnce();
    // `stampCut`: the away time stamp already left the line.
    void UpdateRosterFromSentence(const std::string& line, bool stampCut);
    // A highlighted line takes its rule's colour over the category's look.
    void ShowLine(const std::string& line, TextCategory category, const THighlightRule* highlight);
    // A line of the client's own in the text window, in the server's look.
    void ShowNotice(std::string_view text);
    // What the text window is told to show; the lines it dropped to make room go to the log.
    void ShowInWindow(std::string_view text, TextCategory category, bool noDisplay, bool followEnd,
                      const THighlightRule* highlight = nullptr);
    void InsertInWindow(std::string_view text, const TFontParam& look);
    void ClearWindow();
    void CopyToAwayWindow(const std::string& line, TextCategory category,
                          const THighlightRule* highlight);
    // The rule that highlights a received line (null for none), its sound already played.
    const THighlightRule* HighlightLine(const std::string& line, TextCategory category);
    void CloseSocket();
    // The connection (or an attempt to make one) ended: the reconnect policy decides whether a
    // wait begins.
    void LinkEnded();
    TLinkEnd LinkEndKind() const;
    void StartReconnectWait();
    void Send(std::string_view bytes);
    void RefreshUsersAfterUpdate();
    // The users window is given its rows again at the end of this turn of the core (the end of a
    // read, a disconnection, or before a prompt): one copy however many lines changed them.
    void UsersDue() { Told.UsersDue(); }
    void PublishUsers();
    // Tells the view a control's enabled state when it changed.
    void Enable(TControl control, bool enabled);
    TMsgResult Prompt(const TMessage& message);
    void WriteLogFile(const std::string& path, bool append);
    // Empties the text window without saving it to the log.
    void ClearTextUnsaved();

    ITextView& TextView;
    IUsersView& UsersView;
    IStatusView& StatusView;
    IPromptView& Prompts;
    IConnection& Conn;
    IRecordStore& Store;
    std::string ProgramDir;
    TWindowShowing Showing;

    TMainParam Preferences;
    TOptionsHandOver HandOverSet;
    TConfigParam CurrentConfig;
    TStyleParam CurrentStyle;
    std::string SessionSection;
    std::string SoundOpen;

    TRoster Roster;
    TInputHistory History;
    TCompletion Completion;
    THighlighter Highlights;
    TLogSpool LogLines;
    TDateTime StartTime;
    TDateTime EndTime;

    std::string Pending;
    std::string Login;
    std::string BootSent;
    std::string LastCaption;
    TViewTold Told;

    TSessionPhase SessionPhase = TSessionPhase::Idle;
    TPresence Presence;
    TWhoRequest Who;
    bool FollowEndMark = false; // the user just sent something: the view follows the end
    bool FirstReadMark = true;  // the focus goes to the text window at the first read
    bool ButtonsBuiltMark = false;
    // The program end was asked for. Independent of the phase: a "quit" may still be on its
    // way while logged in.
    bool Ending = false;
    TLinkParam CurrentLink;
    TReconnectPolicy Reconnecter;
    bool AttemptRun = false;     // the session being started is an attempt of the policy's
    bool UserEnding = false;     // the user is ending the connection (a new session, closing)
    bool LoginRefused = false;   // this connection's login or password was refused
    bool TlsRefusedMark = false; // this connection's certificate was refused
};

} // namespace ivok
