// SPDX-License-Identifier: GPL-2.0-or-later
// TFormIVOK: the main window. It owns the client core and gives it its view (the text window,
// the users list, the status bar, the command buttons, the message boxes and dialogs) and its
// connection (ClientSocket); socket, timer, mouse and window events are forwarded to the core
// operations of the same names.
#pragma once

#include "client_core.h"
#include "client_socket.h"
#include "core_relay.h"
#include "find_bar.h"
#include "idle_away.h"
#include "input_line.h"
#include "notify_settings.h"
#include "os_version.h"
#include "pointer_menu.h"
#include "qt_sound_output.h"
#include "settings.h"
#include "speech_policy.h"
#include "speech_settings.h"
#include "status_bar.h"
#include "text_in.h"
#include "text_marker.h"
#include "users_list.h"
#include "version.h"
#include "who_spoke.h"

#include <QAbstractSlider>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QMenu;
class QTimer;
class QToolButton;

namespace ivok {

class TFontRegistration;
class TFormAway;
class TFormName;
class TFormSelection;
class TKeyPreview;
class TNotifications;
class TSpeaker;
class TSpeechEngine;
class TTrayIcon;

class TFormIVOK : public QWidget, public IView {
    Q_OBJECT
public:
    static constexpr const char* kCaption = " " IVOK_TITLE;

    // FormCreate: binds SETTINGS.OCF of the program directory (a native path), reads the
    // preferences, the default session and its style, and prepares every control.
    explicit TFormIVOK(std::string programDirectory, QWidget* parent = nullptr);
    ~TFormIVOK() override;

    // The windows the program entry creates after this one.
    void SetDialogs(TFormSelection* selection, TFormName* name, TFormAway* away);
    // The most characters the text window holds (tests make it small).
    void SetTextCapacity(int characters);

    // The core, held for the caller while the object returned lives; the window is brought up
    // to date with what the reading thread did first.
    TCoreUse Core() { return Relay->Use(); }
    TConstCoreUse Core() const { return std::as_const(*Relay).Use(); }
    TCoreRelay& CoreRelay() { return *Relay; }
    TSettings& Settings() { return SettingsFile; }
    const TOsVersion& OsVersion() const { return Os; }

    // --- handlers ---
    void FormShow();
    void FormResize();
    void FormClose();
    void FormTaskIcon(); // a left click on the tray icon
    void TimerHTimer();
    void StatusBarMouseDown(Qt::MouseButtons buttons);
    // Fills the core's hand-over set, runs the options dialog on a copy of it
    // (RunOptionsDialog; nothing without one) and, on OK, gives the core the preferences taken
    // back (ClientCore::ApplyOptions).
    void ShowOptions();
    void ListBoxMCMouseUp(Qt::MouseButton button, QPoint pos);
    void PopupCmdCopyClick();
    void PopupCmdOpenURLClick();
    // F8.
    void Reconnect();
    // Escape with UseESC on: away, behind the others, hidden, icon in the tray. Without a
    // notification area the window is minimised instead, so the user can get it back.
    void HideToTray();

    // --- input: keys, wheel, the input line, the pointer on the text window ---
    // Every key aimed at the window, before the focused control gets it (`key` is the
    // virtual-key code; of the modifiers only Ctrl counts).
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void FormMouseWheel(int wheelDelta);
    void TextSendChange();
    void TextSendEnter();
    // Left, right or middle release over the text window at `pos` (text window coordinates).
    void TextInMouseUp(Qt::MouseButton button, QPoint pos);
    // The input line as the core sees it: Windows-1252, a line break as CR LF; the caret
    // counts bytes before it.
    std::string InputText() const;
    std::size_t InputCaret() const;
    void SetInput(const std::string& text, std::size_t caret);
    // The text window's selection (Windows-1252, untrimmed).
    std::string TextSelection() const;

    // The options dialog, run modally on the hand-over set it is given; true when it closed
    // with OK (the edited set is then what it gives back).
    std::function<bool(TOptionsHandOver& handOver)> RunOptionsDialog;
    // Run once, at the first showing, in place of autorun or the session picker (a start with
    // no settings file asks for a session first).
    std::function<void()> FirstShowing;
    // Runs a session; a start that fails (a port that is not a number) is shown in the
    // standard error box.
    void StartSession(const std::string& sectionName);

    // What one read event takes at most before the window handles its keys again, in bytes
    // (0: all that is waiting).
    std::size_t ReadEventBytes = 64 * 1024;

    // --- window state ---
    // The pointer menu opened last; its menus and the session start are its writers.
    TPointerMenuState& PointerMenu() { return Menus; }
    const TPointerMenuState& PointerMenu() const { return Menus; }
    // The window comes back from the tray: its showing starts no session.
    bool TrayRestoring() const { return TrayRestoreMark; }
    // A selection in the text window keeps the focus there while lines arrive.
    bool SelectionKept() const { return SelectionKeptMark; }

    // --- IView ---
    TDroppedLines AppendLine(std::string_view text, int category, const TFontParam& look,
                             bool noDisplay, bool followEnd) override;
    TDroppedLines InsertAtEnd(std::string_view text, const TFontParam& look) override;
    void ClearText() override;
    std::vector<std::string> ShownLines() const override;
    void SetTextBackground(TColor color) override;
    void SetTextFont(const std::string& fontName) override;
    void FocusTextIn() override;
    void SetCaption(const std::string& caption) override;
    void SetStatusPanel(int panel, const std::string& text) override;
    void SetEnabled(TControl control, bool enabled) override;
    void BringToFront() override;
    void ResetSessionView() override;
    void BuildCommandButtons(const TStyleParam& style, bool enabled) override;
    void EndProgram() override;
    void ShowUsers(const TUsersPane& pane) override;
    void AwayAppend(const std::string& line) override;
    void SetAwayBackground(TColor color) override;
    TMsgResult ShowMessage(const TMessage& message) override;
    std::optional<std::string> AskPassword(const std::string& caption) override;
    std::optional<std::string> PickSession() override;
    std::optional<std::string> AskLogFile(const std::string& proposedName,
                                          const std::string& folder) override;
    void Beep() override;
    void FlashWindow() override;
    void SoundCommand(const std::string& command) override;
    void KeepAliveStop() override;
    void KeepAliveStart(int periodMs) override;
    void KeepAliveResume() override;
    void QuietTimerStart(int delayMs) override;
    void QuietTimerStop() override;

    // Ctrl+Tab (forward) and Ctrl+Shift+Tab: the focus goes round the input line, the
    // conversation, the users list and the away window (the last two when shown).
    void CyclePanes(bool forward);
    // --- speech ---
    // The speaker, made with the system's engine when first needed.
    TSpeaker& Speech();
    // Tests speak through an engine of their own.
    void UseSpeechEngine(std::unique_ptr<TSpeechEngine> engine);
    // Reads the [Speech] preferences again (at start and after the options dialog's Ok).
    void ReloadSpeechSettings();
    // Reads the [Highlights] rules again and gives them to the core (at start and after Ok).
    void ReloadHighlightRules();
    const TSpeechParam& SpeechSettings() const { return SpeechPrefs; }
    const TRecentTells& RecentTells() const { return Tells; }
    // Alt+1 .. Alt+9 say the last tells again (newest first), Alt+0 stops speaking. True when
    // `event` was one of these keys.
    bool SpeechKey(const QKeyEvent& event);
    // Ctrl+F opens the find bar (with the selection as its text); Ctrl+G / Ctrl+Shift+G go to
    // the next / previous match while it is open; Ctrl+M jumps to the first unread line. True
    // when `event` was one of these keys.
    bool FindKey(const QKeyEvent& event);

    // --- notifications, who spoke when, away when idle ---
    // The [Notifications] and [Presence] preferences again (with the speech ones).
    void ReloadPresenceSettings();
    const TNotifyParam& NotifySettings() const;
    const TPresenceParam& PresenceSettings() const { return PresencePrefs; }
    TNotifications& Notifications() { return *Notices; }
    const TLastSpoken& LastSpoken() const { return Spoken; }
    // The user sees the window: shown, not minimised, the active window.
    bool Attending() const;
    // Seconds on a steady clock; tests set their own.
    std::function<std::int64_t()> Clock;
    std::int64_t Now() const;
    // A bubble clicked: the window back, "tell <sender> " in the input line.
    void TellFromNotification(const std::string& sender);
    // A key or pointer event anywhere in the program, and the idle timer's look at the clock.
    void IdleInput(bool key);
    void IdleTick();

    // True while the window is away from the user's sight after Escape: the title and the
    // status bar say "Away" until it comes back.
    bool EscapedAway() const { return EscapedAwayMark; }

signals:
    // The program is to end once the current handler returns.
    void EndProgramRequested();

protected:
    // Tab never moves the focus: it is a key of the input line.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateMenus();
    void ConnectSocket();
    // The core's reconnect wait: start the one-shot timer, or stop it (nothing).
    void SetReconnectTimer(std::optional<TMillis> delayMs);
    void UserMenuClick(TUserCommand command);
    // Runs a handler; an exception that escapes it is shown in the standard error box.
    void Guarded(const std::function<void()>& handler);
    // The same, inside one edit block of the text window, as a read event.
    void GuardedInBatch(const std::function<void()>& handler);
    // The read event: reads of at most 16 383 bytes, each handed to the core, until nothing is
    // waiting or `limit` bytes (0: no limit) were taken; the rest is read by a later event.
    void SocketReadEvent(std::size_t limit);
    void KeyDown(int key, bool ctrl);
    void ApplyEdit(const TInputEdit& edit);
    void ScrollText(QAbstractSlider::SliderAction action, int times);
    void EndCheck();
    void FullJumpToEnd();
    void DropTextSelection();
    static bool IsReadingKey(int key);
    std::vector<QWidget*> Panes() const;
    int CurrentPane() const;
    // Escape's hiding said, and unsaid when the window is back.
    void SetEscapedAway(bool away);
    void ShowTitle();

    // --- controls (tests find them by their object names) ---
    TTextIn* TextIn = nullptr;              // "TextIn"
    TFindBar* FindBar = nullptr;            // "FindBar", under TextIn while open
    TTextMarker* ReadMarker = nullptr;      // TextIn's "read up to here" line
    TInputLine* TextSend = nullptr;         // "TextSend"
    TListBoxMC* ListBoxMC = nullptr;        // "ListBoxMC"
    TStatusBar* StatusBar = nullptr;        // "StatusBar"
    std::vector<QToolButton*> SpeedButtons; // "SpeedButton0" ...
    QTimer* TimerKA = nullptr;              // "TimerKA"
    QTimer* TimerH = nullptr;               // "TimerH"
    QTimer* TimerQuiet = nullptr;           // "TimerQuiet": a connected server still silent
    QTimer* TimerReconnect = nullptr;       // "TimerReconnect": the wait before coming back
    bool NetworkWatched = false;            // the network's comings and goings are followed
    QMenu* PopupUser = nullptr;             // "PopupUser"
    QMenu* PopupTextInCmd = nullptr;        // "PopupTextInCmd"
    TClientSocket* ClientSocket = nullptr;  // "ClientSocket"
    TTrayIcon* TrayIcon = nullptr;

    TPointerMenuState Menus;
    bool TrayRestoreMark = false;
    bool SelectionKeptMark = false;

    std::string ProgramDir;
    TSettings SettingsFile;
    std::unique_ptr<TSettingsStore> Store;
    std::unique_ptr<TCoreRelay> Relay;
    std::unique_ptr<ClientCore> CoreState;
    std::unique_ptr<TFontRegistration> Fonts;
    TNotificationSound Sound;
    TOsVersion Os;
    TFormSelection* FormSelection = nullptr;
    TFormName* FormName = nullptr;
    TFormAway* FormAway = nullptr;
    std::string UsersFontName = "\x01"; // the style font UsersFontFamily was resolved for
    TUsersPane Users;                   // what the users window was last given
    bool UsersFillPending = false;      // given inside a read, filled in at its end
    bool UsersPaintPending = false;     // silences changed inside a read, drawn at its end
    void FillUsers();
    QString UsersFontFamily;
    TKeyPreview* KeyPreview = nullptr;
    bool InTextSendChange = false;
    bool EscapedAwayMark = false;
    // The pane the user moved to with Ctrl+Tab; incoming lines leave the focus there.
    QWidget* KeyboardPane = nullptr;
    TSpeaker* Speaker = nullptr;
    TSpeechParam SpeechPrefs;
    TRecentTells Tells;
    int MergedLines = 0;
    void SpeakIncoming(std::string_view text, int category);
    void SetUpPresence();
    void NoticeIncoming(std::string_view text, int category);
    // The user back at the window: the bubbles' counts start again.
    void NoticeActivation();
    TNotifications* Notices = nullptr;
    TPresenceParam PresencePrefs;
    TLastSpoken Spoken;
    TIdleAway Idle;
    QTimer* TimerIdle = nullptr; // "TimerIdle"
    bool IdleAwayShown = false;  // the status says the idle away
    QString Caption;             // the title the core set, "Away" added while escaped away
};

} // namespace ivok
