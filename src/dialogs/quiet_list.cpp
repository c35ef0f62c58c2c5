// SPDX-License-Identifier: GPL-2.0-or-later
#include "quiet_list.h"

namespace ivok {

void TQuietList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (hasFocus()) {
        QListWidget::currentChanged(current, previous);
        return;
    }
    // The list view's own step only raises the focus event; the rest of the work is here.
    QAbstractItemView::currentChanged(current, previous); // NOLINT(bugprone-parent-virtual-call)
}

} // namespace ivok
