// SPDX-License-Identifier: GPL-2.0-or-later
// Section names as the pages show them: "C_" or "S_" dropped, sorted without regard to case as
// the sorted lists and drop-downs of the options dialog keep them.
#pragma once

#include "settings.h"

#include <QString>
#include <QStringList>
#include <string>

namespace ivok {

// The section name without its first two characters, whatever they are.
QString ShownName(const std::string& section);
// Every item of `sections` shown, in sorted order.
QStringList SortedShownNames(const NameList& sections);
// Where `name` goes in the sorted `names`: after every name that sorts before or equal to it.
int SortedRow(const QStringList& names, const QString& name);

} // namespace ivok
