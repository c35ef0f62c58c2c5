// SPDX-License-Identifier: GPL-2.0-or-later
// The away-messages window: while the user is away, the lines meant for the user are gathered
// here so they can be read in one place on return. It shows them in a conversation window of
// its own, which keeps the newest text within its capacity, dropping the oldest lines in
// batches, and says on its first line how many went.
#pragma once

#include "settings.h"
#include "text_in.h"

#include <QSize>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>

namespace ivok {

class TFormAway : public QWidget {
    Q_OBJECT
public:
    static constexpr int kVK_F3 = 114;
    static constexpr int kVK_F6 = 117;
    // The most characters the memo keeps, as the main window's text.
    static constexpr int kMaxLength = TTextIn::kMaxLength;

    // A top-level window, created hidden, with its caption set and the memo empty.
    explicit TFormAway(QWidget* parent = nullptr);

    // The screen-edge rule: a left edge beyond the screen width moves to width - 32, a top edge
    // beyond the screen height to height - 32. Width and height are kept.
    static TRect32 PlaceOnScreen(TRect32 position, const QSize& screen);
    // Places the window from the PositionAway preference (on the primary screen).
    void PlaceFrom(const TRect32& positionAway);
    // Left, top, width, height as PositionAway stores them; PlaceFrom(Position()) moves nothing.
    TRect32 Position() const;

    // Where the window reads the current style and the away mark when it is shown.
    void SetLookSource(std::function<const TStyleParam&()> style, std::function<bool()> away);
    // Applies the colours and font: away colour while away, else the background colour; the
    // style's font with the size and colour of the Default look, neither bold nor italic.
    void ApplyLook(const TStyleParam& style, bool away);
    // Recolours the memo and repaints it (the away mark was raised or lowered).
    void SetMemoBackground(TColor color);

    // Adds one line (Windows-1252), trimmed of blanks and control characters at its end, and
    // shows the window. When the memo is full the oldest lines make room, and its first line
    // says how many went (the session log keeps them all).
    void AppendLine(const std::string& line);
    // F6, here or on the main window: the messages and the word of dropped ones go.
    void ClearMessages();
    // How many of the collected messages were dropped since the memo was last emptied.
    int DroppedMessages() const { return static_cast<int>(Memo->DroppedSinceClear()); }
    // "N older messages were dropped".
    static std::string DroppedText(std::size_t count);
    QStringList Lines() const;   // the collected lines, oldest first (not the line of the drops)
    void ToggleFromMainWindow(); // F3 on the main window: activate, then show or hide

    // The virtual-key handler of this window (it previews keys): F3 hides it when visible and
    // asks for the main window to become active; F6 empties the memo. Other keys do nothing.
    void FormKeyDown(int virtualKey);

    // The messages (its Capacity is kMaxLength unless a test makes it small).
    TTextIn* Memo = nullptr;

signals:
    // F3 pressed here: the main window connects this to making itself the active window.
    void ActivateMainWindow();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How the messages look: the style's Default look, neither bold nor italic.
    TFontParam LineLook;
    std::function<const TStyleParam&()> StyleSource;
    std::function<bool()> AwaySource;
};

} // namespace ivok
