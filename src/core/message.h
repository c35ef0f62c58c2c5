// SPDX-License-Identifier: GPL-2.0-or-later
// One modal message box as the program describes it, whoever shows it: the core through its
// view, the options dialog through its hooks. Every text is Windows-1252 bytes.
#pragma once

#include <string>

namespace ivok {

enum class TMsgIcon { None, Error, Warning, Information, Question };
enum class TMsgButtons { Ok, OkCancel, YesNo };
enum class TMsgResult { Ok, Cancel, Yes, No };

// Shown exactly as described: title, text (a "\n" inside the text is a line break of the box),
// icon, buttons and the button that is the default.
struct TMessage {
    std::string Title;
    std::string Text;
    TMsgIcon Icon = TMsgIcon::None;
    TMsgButtons Buttons = TMsgButtons::Ok;
    TMsgResult DefaultButton = TMsgResult::Ok;
    bool operator==(const TMessage&) const = default;
};

// The answer that goes on: OK or Yes.
inline bool Agreed(TMsgResult result) {
    return result == TMsgResult::Ok || result == TMsgResult::Yes;
}

} // namespace ivok
