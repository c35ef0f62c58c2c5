// SPDX-License-Identifier: GPL-2.0-or-later
#include "input_logic.h"

#include "matchers.h"

#include <algorithm>

namespace ivok {

namespace {

// Works out what the input line should show or send; only the history and the completion keep
// state between keys. Complete runs before the completion key's own character reaches the text,
// and TextSendChange then removes that character and restores the caret Complete stored. PlanSend
// changes no state: adding its history entry, resetting the position and clearing the candidates
// are left to the caller.
unsigned char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// <0, 0, >0 without regard to ASCII case.
int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Fold(a[i]);
        const unsigned char y = Fold(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // When the common part is equal the shorter text sorts first, so "ann" comes before "anna".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

TInputEdit Show(std::string text) {
    TInputEdit edit;
    edit.SetText = true;
    edit.Caret = text.size();
    edit.Text = std::move(text);
    return edit;
}

} // namespace

// Pos stays as it is and counts from the newest line, so a caller that adds while browsing must
// also call ResetPosition. Empty lines are not filtered out here.
void TInputHistory::Add(std::string line) {
    History.push_back(std::move(line));
}

TInputEdit TInputHistory::Back(const std::string& current) {
    // Saved only on the first step back; later calls pass a history line, which must not overwrite
    // what the user was typing.
    if (Pos == 0) {
        Unsent = current;
    }
    ++Pos;
    TInputEdit edit;
    const int count = static_cast<int>(History.size());
    // Pos 1 is the newest line and Pos equal to count the oldest. With 3 lines a fourth step back
    // returns Pos to 3, beeps and shows the oldest again; with no lines Pos returns to 0 and only
    // the beep is left.
    if (Pos > count) {
        Pos = count;
        edit.Beep = true;
    }
    if (!History.empty()) {
        const bool beep = edit.Beep;
        edit = Show(History[History.size() - static_cast<std::size_t>(Pos)]);
        edit.Beep = beep;
    }
    return edit;
}

TInputEdit TInputHistory::Forward() {
    TInputEdit edit;
    if (Pos == 0) {
        // Not browsing: the line being typed stays as it is.
        edit.Beep = true;
        return edit;
    }
    --Pos;
    if (Pos == 0) {
        return Show(Unsent);
    }
    return Show(History[History.size() - static_cast<std::size_t>(Pos)]);
}

void TCompletion::Clear() {
    List.clear();
    Idx = 0;
    Cycle = false;
}

void TCompletion::AddCandidate(const std::string& login) {
    auto at = std::lower_bound(
        List.begin(), List.end(), login,
        [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
    // lower_bound stops at the first entry not less than the login, so a case-blind duplicate can
    // only be here. The spelling added first stays.
    if (at != List.end() && CompareNoCase(*at, login) == 0) {
        return;
    }
    List.insert(at, login);
}

TInputEdit TCompletion::Complete(std::string text, std::size_t caret,
                                 const std::vector<_user>& roster) {
    TInputEdit edit;
    caret = std::min(caret, text.size());
    if (text.starts_with("\r\n")) {
        text.erase(0, 2);
        caret = caret >= 2 ? caret - 2 : 0;
        edit.SetText = true;
    }
    // Stored even when no candidate is found, since CompletionCaret is needed to remove the key's
    // character either way.
    Caret = caret;
    const std::string_view before = std::string_view(text).substr(0, caret);
    const std::string_view after = std::string_view(text).substr(caret);
    const std::size_t blank = before.rfind(' ');
    const std::string_view prefix =
        blank == std::string_view::npos ? std::string_view{} : before.substr(0, blank + 1);
    // Only the first 8 bytes of the word are searched for. An empty word, as after a blank,
    // matches every login in the roster.
    const std::string_view word = before.substr(prefix.size()).substr(0, 8);

    // During a cycle the word before the caret is the last candidate, not what was typed, so the
    // list is kept and the roster is not read again.
    if (!Cycle || List.empty()) {
        List.clear();
        Idx = 0;
        for (const _user& user : roster) {
            if (StartsWithNoCase(user.login, word)) {
                AddCandidate(user.login);
            }
        }
        Cycle = !List.empty();
    }
    if (Cycle) {
        if (Idx >= List.size()) {
            Idx = 0;
        }
        const std::string& candidate = List[Idx];
        std::string completed;
        completed.reserve(prefix.size() + candidate.size() + after.size());
        completed.append(prefix).append(candidate).append(after);
        // The caret lands right after the candidate, so the next press finds the same prefix and
        // replaces just the login. With "ann" and "anton", "tell an" becomes "tell ann" with caret
        // 8, then "tell anton" with caret 10, and the third press wraps to "tell ann".
        Caret = prefix.size() + candidate.size();
        ++Idx;
        edit.SetText = true;
        edit.Text = std::move(completed);
        edit.Caret = Caret;
        return edit;
    }
    if (edit.SetText) {
        edit.Text = std::move(text);
        edit.Caret = Caret;
    }
    return edit;
}

std::string TellLine(std::string_view lastTellPartner) {
    std::string line = "tell ";
    if (!lastTellPartner.empty()) {
        line.append(lastTellPartner);
        line.push_back(' ');
    }
    return line;
}

TInputEdit TextSendChange(const std::string& text, std::uint16_t completionKey,
                          std::size_t completionCaret) {
    std::string t = text;
    bool toEnd = false;
    TInputEdit edit;
    // Copies t as it is at the call, so it must run after the text has been cleaned.
    auto put = [&](std::size_t caret) {
        edit.SetText = true;
        edit.Text = t;
        edit.Caret = std::min(caret, t.size());
    };
    if (t.find("\r\n") != std::string::npos) {
        std::string joined;
        joined.reserve(t.size());
        for (std::size_t i = 0; i < t.size(); ++i) {
            // Only the full pair becomes a marker; a lone carriage return or line feed is copied
            // as it is.
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
                joined.push_back(kLineBreakMarker);
                ++i;
            } else {
                joined.push_back(t[i]);
            }
        }
        t = std::string(Trimmed(joined));
        toEnd = true;
    }
    const bool tabCompletes = completionKey == VK_TAB;
    // At most one character goes per call, and "²" is looked for only when there is no Tab. If it
    // belongs to the completion key, the caret returns to where the completion left it; otherwise
    // it goes to the end.
    if (const std::size_t tab = t.find('\t'); tab != std::string::npos) {
        t.erase(tab, 1);
        if (tabCompletes) {
            put(completionCaret);
        } else {
            toEnd = true;
        }
    } else if (const std::size_t sq = t.find(kSquareChar); sq != std::string::npos) {
        t.erase(sq, 1);
        if (tabCompletes) {
            toEnd = true;
        } else {
            put(completionCaret);
        }
    }
    // Comes last so that a text with joined line breaks puts the caret at the end, even if a
    // completion caret was set above.
    if (toEnd) {
        put(t.size());
    }
    return edit;
}

TSendPlan PlanSend(std::string_view inputText) {
    TSendPlan plan;
    const std::size_t lastBreak = inputText.rfind("\r\n");
    // The entry starts after the last real line break but keeps any markers, so a recalled line
    // splits into the same writes again.
    plan.HistoryEntry =
        lastBreak == std::string_view::npos ? inputText : inputText.substr(lastBreak + 2);
    std::string_view rest = inputText;
    // Each marker ends one write: "a", marker, "b" gives "a\r\n" and "b\r\n". What follows the
    // last marker is written even when empty, so empty input still sends one bare line break.
    for (std::size_t marker = rest.find(kLineBreakMarker); marker != std::string_view::npos;
         marker = rest.find(kLineBreakMarker)) {
        std::string part(rest.substr(0, marker));
        part += "\r\n";
        plan.Writes.push_back(std::move(part));
        rest.remove_prefix(marker + 1);
    }
    std::string last;
    last.reserve(rest.size() + 2);
    for (char c : rest) {
        last.push_back(c);
        if (c == '\xFF') {
            last.push_back(c);
        }
    }
    last += "\r\n";
    plan.Writes.push_back(std::move(last));
    return plan;
}

} // namespace ivok
