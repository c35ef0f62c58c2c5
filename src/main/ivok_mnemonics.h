// Keyboard mnemonics for captions the user wrote (the command buttons): each caption gets
// Alt + the first of its letters that no earlier caption took, underlined. Digits are left
// alone (Alt+digit keys are the speech keys), and an "&" the user typed stays an "&".
#pragma once

#include <QString>

namespace ivok {

// `caption` with "&" doubled and one "&" before its chosen letter; `taken` holds the letters
// already used (lower case) and gains the one chosen. No letter left: no mnemonic.
QString WithMnemonic(const QString& caption, QString& taken);

} // namespace ivok
