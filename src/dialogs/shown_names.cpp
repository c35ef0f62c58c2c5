// SPDX-License-Identifier: GPL-2.0-or-later
#include "shown_names.h"

#include "widget_text.h"

#include <algorithm>

namespace ivok {

namespace {

// Turns section names into display names and orders them with one case-blind comparison, which is
// also the order SortedRow's binary search needs its input to be in.
bool SortsBefore(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

QString ShownName(const std::string& section) {
    // "C_Home" gives "Home"; two characters or fewer give an empty name, as substr(2) would throw
    // on fewer than two.
    return ToQString(section.size() > 2 ? std::string_view(section).substr(2) : "");
}

QStringList SortedShownNames(const NameList& sections) {
    QStringList names;
    names.reserve(static_cast<qsizetype>(sections.size()));
    for (const std::string& section : sections) {
        names.push_back(ShownName(section));
    }
    std::stable_sort(names.begin(), names.end(), SortsBefore);
    return names;
}

int SortedRow(const QStringList& names, const QString& name) {
    const auto at = std::upper_bound(names.begin(), names.end(), name, SortsBefore);
    return static_cast<int>(at - names.begin());
}

} // namespace ivok
