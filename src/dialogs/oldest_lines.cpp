// SPDX-License-Identifier: GPL-2.0-or-later
#include "oldest_lines.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace ivok {

// Walks the lines from the top to find how many must go, then cuts them in one edit, so each block
// is still whole when `dropped` sees it.
int DropOldestLines(QTextDocument& document, int incoming, int capacity, int room,
                    const std::function<void(const QTextBlock&)>& dropped) {
    const int length = document.characterCount() - 1;
    if (length + incoming <= capacity) {
        return 0;
    }
    // With 1000 characters held, 50 incoming, a capacity of 1000 and a room of 200, lines go until
    // 750 or fewer remain.
    const int target = std::max(0, capacity - room - incoming);
    int remaining = length;
    int removed = 0;
    QTextBlock block = document.begin();
    while (remaining > target && block.isValid() && block.next().isValid()) {
        if (dropped) {
            dropped(block);
        }
        remaining -= block.length();
        ++removed;
        block = block.next();
    }
    if (removed == 0) {
        return 0;
    }
    QTextCursor cut(&document);
    cut.setPosition(0);
    cut.setPosition(block.position(), QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    return removed;
}

} // namespace ivok
