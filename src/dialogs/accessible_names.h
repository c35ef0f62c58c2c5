// SPDX-License-Identifier: GPL-2.0-or-later
// Names a screen reader speaks in the dialogs. Qt names a drop-down list by the item shown on
// this platform, so a list of styles would be read as "Plain" rather than "Style": the
// drop-downs get an interface of their own, named by their accessible name or the label they
// are the buddy of, with the shown item as their value. Message boxes name their icon.
#pragma once

#include <QString>

class QComboBox;
class QMessageBox;
class QWidget;

namespace ivok {

// Installs the drop-down interface once; it must be in place before a drop-down is first
// looked at by assistive software (Qt keeps the first interface it makes for a widget).
void RegisterNamedComboAccessible();

// What a person would read as the name of `box`: its accessible name, else the text of the
// label whose buddy it is, without its mnemonic mark.
QString ComboName(const QComboBox& box);

// Names the drop-down and its pop-up list.
void NameCombo(QComboBox& box, const QString& name);

// A label's caption as a name: no "&", no blanks around it.
QString CaptionAsName(QString caption);

// The icon of a message box is named by what it means ("Warning", "Question", ...).
void NameBoxIcon(QMessageBox& box);

} // namespace ivok
