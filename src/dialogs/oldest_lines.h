// SPDX-License-Identifier: GPL-2.0-or-later
// Keeping a text window within its capacity: the oldest lines go first, in batches, so a full
// window trims rarely and in bulk instead of at every new line.
#pragma once

#include <functional>

class QTextBlock;
class QTextDocument;

namespace ivok {

// Makes room for `incoming` more characters within `capacity`. When the text would pass it, the
// oldest lines are removed until `room` characters more than needed are free; the last line is
// always kept. `dropped` sees each removed line first, oldest first. Returns how many lines
// were removed.
int DropOldestLines(QTextDocument& document, int incoming, int capacity, int room,
                    const std::function<void(const QTextBlock&)>& dropped = {});

} // namespace ivok
