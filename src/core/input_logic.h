// SPDX-License-Identifier: GPL-2.0-or-later
// The rules of the input line as pure functions of its text and caret: the history of sent
// lines, login completion, the tell key, the clean-up after each change and the send rule of
// Enter. The widget only applies the results. Carets count bytes (one per character).
#pragma once

#include "roster.h"
#include "settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

// The control character that stands for a line break inside the one-line input.
inline constexpr char kLineBreakMarker = '\x06';
// "²" in Windows-1252, typed by the key with virtual-key code 222.
inline constexpr char kSquareChar = '\xB2';

// What the input line must do after a key.
struct TInputEdit {
    bool SetText = false; // take Text and put the caret at Caret
    std::string Text;
    std::size_t Caret = 0;
    bool Beep = false; // sound the warning beep
    bool operator==(const TInputEdit&) const = default;
};

class TInputHistory {
public:
    // Every non-empty line sent, oldest first; duplicates kept; lives for the whole run.
    const std::vector<std::string>& Lines() const { return History; }
    int Position() const { return Pos; }
    void Add(std::string line);
    void ResetPosition() { Pos = 0; }
    // Up: `current` is the input line's text (kept as the unsent line when browsing starts).
    TInputEdit Back(const std::string& current);
    // Down.
    TInputEdit Forward();

private:
    std::vector<std::string> History;
    int Pos = 0;
    std::string Unsent;
};

class TCompletion {
public:
    // Empties the candidates (who table, session start, Enter); the next press searches again.
    void Clear();
    // Any key other than the completion key ends the cycle.
    void EndCycle() { Cycle = false; }
    // The completion key with the input line's text and caret, before the key's own character
    // is typed. Returns the new text and caret when a candidate was inserted.
    TInputEdit Complete(std::string text, std::size_t caret, const std::vector<_user>& roster);
    // Where the caret goes once the key's own character has been removed.
    std::size_t CompletionCaret() const { return Caret; }
    const std::vector<std::string>& Candidates() const { return List; }
    bool InCycle() const { return Cycle; }
    std::size_t Index() const { return Idx; }

private:
    void AddCandidate(const std::string& login);
    std::vector<std::string> List; // sorted without regard to case, no case-blind duplicates
    std::size_t Idx = 0;
    std::size_t Caret = 0;
    bool Cycle = false;
};

// The tell key's line: "tell " + partner + " ", or "tell " when there is no partner.
std::string TellLine(std::string_view lastTellPartner);

// TextSendChange: cleans what a key typed into the input line (line breaks become markers and
// the ends are trimmed, the first Tab or "²" is removed). `completionKey` is the virtual-key
// code of the completion key (9 or 222); `completionCaret` where a completion left the caret.
// `Text` and `Caret` are set only when the input line must change.
TInputEdit TextSendChange(const std::string& text, std::uint16_t completionKey,
                          std::size_t completionCaret);

// Enter: the writes to make, in order, and the history entry (empty: none).
struct TSendPlan {
    std::vector<std::string> Writes;
    std::string HistoryEntry;
    bool operator==(const TSendPlan&) const = default;
};
TSendPlan PlanSend(std::string_view inputText);

} // namespace ivok
