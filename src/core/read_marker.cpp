// SPDX-License-Identifier: GPL-2.0-or-later
#include "read_marker.h"

namespace ivok {

void TReadMarker::FocusLost(bool atBottom, std::size_t lineCount) {
    if (atBottom && lineCount > 0) {
        Mark = lineCount - 1;
    }
}

void TReadMarker::LinesDropped(std::size_t count) {
    if (!Mark) {
        return;
    }
    // A mark on a dropped line is gone: everything the window still holds is unread.
    if (*Mark < count) {
        Mark.reset();
    } else {
        *Mark -= count;
    }
}

std::optional<std::size_t> TReadMarker::DrawnUnder(std::size_t lineCount) const {
    if (Mark && *Mark + 1 < lineCount) {
        return Mark;
    }
    return std::nullopt;
}

std::optional<std::size_t> TReadMarker::JumpTarget(std::size_t lineCount) const {
    if (const auto under = DrawnUnder(lineCount)) {
        return *under + 1;
    }
    return std::nullopt;
}

} // namespace ivok
