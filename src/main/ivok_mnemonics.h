// SPDX-License-Identifier: GPL-2.0-or-later
// Keyboard shortcuts for captions the user wrote (the command buttons): each caption gets
// Alt + the first of its letters that no earlier caption took. The caption itself is left as
// written; digits are never taken (Alt+digit keys are the speech keys).
#pragma once

#include <QKeySequence>
#include <QString>

namespace ivok {

// Alt + the chosen letter, or an empty sequence when no letter is left; `taken` holds the
// letters already used (lower case) and gains the one chosen.
QKeySequence MnemonicFor(const QString& caption, QString& taken);

} // namespace ivok
