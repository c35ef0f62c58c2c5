// SPDX-License-Identifier: GPL-2.0-or-later
// Keyboard mnemonics (Alt + an underlined letter) for the labels and buttons of a dialog page:
// every button with a caption and every label that stands for a control gets a letter of its
// own, unique on the page and not taken by `reserved` (the letters of the buttons shown with
// every page, such as Ok and Cancel).
#pragma once

#include <QString>

class QWidget;

namespace ivok {

// Marks each caption under `root` that has no mnemonic yet; returns the letters in use on
// `root` afterwards (lower case), `reserved` included.
QString AssignMnemonics(QWidget* root, QString reserved = {});

// The letter a caption's "&" marks, lower case, or a null character when there is none.
QChar MnemonicOf(const QString& caption);

} // namespace ivok
