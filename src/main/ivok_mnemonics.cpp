// SPDX-License-Identifier: GPL-2.0-or-later
#include "ivok_mnemonics.h"

namespace ivok {

// Scans the caption left to right in lower case: with "s" in `taken`, "Say" gives Alt+A and leaves
// "sa".
QKeySequence MnemonicFor(const QString& caption, QString& taken) {
    for (const QChar c : caption) {
        const QChar letter = c.toLower();
        if (letter.isLetter() && !taken.contains(letter)) {
            taken += letter;
            return QKeySequence(QStringLiteral("Alt+") + letter.toUpper());
        }
    }
    // An empty caption also ends here, with `taken` unchanged.
    return {};
}

} // namespace ivok
