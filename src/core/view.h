// SPDX-License-Identifier: GPL-2.0-or-later
// What the client core tells the windows, split by window: the text windows, the users window,
// the main window's frame and status, and the modal prompts. TFormIVOK implements them all with
// widgets; tests implement them with a recording fake. Every text is Windows-1252 bytes; the
// window converts.
//
// The core produces and the windows consume: each operation hands over a value, and no window
// calls the core back while it takes one. What comes back is a return value: the lines a full
// text window dropped, what is shown, what the user answered. What the windows know of
// themselves (shown or not) they report to the core as input, not as an answer to a question.
#pragma once

#include "dropped_lines.h"
#include "message.h"
#include "settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

// Controls whose enabled state the core decides.
enum class TControl {
    TextIn,        // the rich-text window
    InputLine,     // the one-line input box
    UsersList,     // ListBoxMC
    CommandButtons // every button of the current style's bar
};

// The six status bar panels, numbered from 0.
inline constexpr int kPanelState = 0;
inline constexpr int kPanelServer = 1;
inline constexpr int kPanelSession = 2;
inline constexpr int kPanelLock = 3;

// Everything the users window shows: its rows (a login and its away and here digits, in roster
// order), whether the client is away, and the style it is drawn in.
struct TUsersPane {
    std::vector<std::string> Rows;
    bool Away = false;
    TStyleParam Style;
};

// The conversation window (TextIn) and the away-messages window.
class ITextView {
public:
    virtual ~ITextView() = default;

    // Appends one received line: a line break, then `text` (already trimmed) in `look`. When
    // `noDisplay` is set nothing is added (`text` is empty) but the scroll, selection and focus
    // rules still run. `followEnd` is the follow-end mark: the user just sent something, so the
    // view scrolls to the new line even when the reader had scrolled back. Returns the oldest
    // lines TextIn dropped to make room for the new text, oldest first (most often none).
    virtual TDroppedLines AppendLine(std::string_view text, int category, const TFontParam& look,
                                     bool noDisplay, bool followEnd) = 0;
    // Inserts `text` at the end of TextIn in `look`, with no line break before it; returns what
    // AppendLine does.
    virtual TDroppedLines InsertAtEnd(std::string_view text, const TFontParam& look) = 0;
    // Empties TextIn and gives its insertion point an empty text.
    virtual void ClearText() = 0;
    // The lines TextIn shows now (its text split at line breaks): the ones it dropped are in
    // the log buffer already.
    virtual std::vector<std::string> ShownLines() const = 0;
    virtual void SetTextBackground(TColor color) = 0;
    virtual void SetTextFont(const std::string& fontName) = 0;
    virtual void FocusTextIn() = 0;

    // --- away-messages window ---
    virtual void AwayAppend(const std::string& line) = 0; // adds the line and shows the window
    virtual void SetAwayBackground(TColor color) = 0;     // recolours and repaints the memo
};

// The users window (ListBoxMC).
class IUsersView {
public:
    virtual ~IUsersView() = default;

    // Shows these rows in this look in place of the ones shown.
    virtual void ShowUsers(const TUsersPane& pane) = 0;
};

// The main window's frame: caption, status bar, controls, command buttons, signals, sound and
// timers.
class IStatusView {
public:
    virtual ~IStatusView() = default;

    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetStatusPanel(int panel, const std::string& text) = 0;
    virtual void SetEnabled(TControl control, bool enabled) = 0;
    virtual void BringToFront() = 0;
    // Per-session state that lives in the window: no pointer menu open, tray-restore mark
    // lowered, remembered bottom position -1.
    virtual void ResetSessionView() = 0;
    // Removes the previous command buttons and builds the bar of `style` (nothing when its
    // bar is off), each enabled as given, then lays the window out again.
    virtual void BuildCommandButtons(const TStyleParam& style, bool enabled) = 0;
    // Ends the program (after the current handler returns).
    virtual void EndProgram() = 0;

    // --- signals and sound ---
    virtual void Beep() = 0;        // the system's exclamation sound
    virtual void FlashWindow() = 0; // flash the caption once
    // A multimedia command string: "open <file> alias sound", "play sound from 0 notify",
    // "stop sound", "close sound".
    virtual void SoundCommand(const std::string& command) = 0;

    // --- quiet-server timer: one shot; when it runs out the window calls ServerQuiet ---
    virtual void QuietTimerStart(int delayMs) = 0;
    virtual void QuietTimerStop() = 0;

    // --- keepalive timer (TimerKA) ---
    virtual void KeepAliveStop() = 0;
    virtual void KeepAliveStart(int periodMs) = 0; // sets the period and (re)starts
    virtual void KeepAliveResume() = 0;            // starts with its period if not running
};

// The modal prompts: each runs a nested event loop, so the core may be re-entered.
class IPromptView {
public:
    virtual ~IPromptView() = default;

    virtual TMsgResult ShowMessage(const TMessage& message) = 0;
    // The password prompt centred over the main window, with `caption`, characters shown as
    // "#". Returns the typed text on OK, nothing on Cancel.
    virtual std::optional<std::string> AskPassword(const std::string& caption) = 0;
    // The session picker; returns the chosen session name (without "C_"), nothing on Cancel.
    virtual std::optional<std::string> PickSession() = 0;
    // The save dialog for a session log: default extension "txt", filter
    // "Fichier texte|*.txt", proposed file name and folder. Returns the chosen path.
    virtual std::optional<std::string> AskLogFile(const std::string& proposedName,
                                                  const std::string& folder) = 0;
};

// All the windows the core talks to, as one window implements them.
class IView : public ITextView, public IUsersView, public IStatusView, public IPromptView {};

} // namespace ivok
