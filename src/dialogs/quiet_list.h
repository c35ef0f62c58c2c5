// SPDX-License-Identifier: GPL-2.0-or-later
// A list that tells assistive software about its current item only while it has the focus.
// The options dialog fills its lists on hidden pages each time it opens; a plain list would
// announce each filled item as focused, and a screen reader would speak those before the page
// the user is on.
#pragma once

#include <QListWidget>

namespace ivok {

class TQuietList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

} // namespace ivok
