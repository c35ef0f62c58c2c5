// SPDX-License-Identifier: GPL-2.0-or-later
// Word-wrapping the text window's lines. Every character is one Windows-1252 byte, so a look's
// widths fit in a table of 256 advances and wrapping a line is a walk over its bytes: no text
// layout object is built for lines that are never on screen.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace ivok {

// What one look needs for wrapping and painting.
struct TLookMetrics {
    // Width of each byte's character, in pixels. A negative width is not known yet: Measure
    // gives it the first time the character is met (a face answers one character at a time,
    // and most of the 256 never appear in a look).
    mutable std::array<float, 256> Advance{};
    std::function<float(unsigned char)> Measure;
    int Ascent = 0;
    int Height = 0; // of a row in this look

    float Width(unsigned char byte) const {
        float width = Advance[byte];
        if (width < 0.0F) {
            width = Measure ? Measure(byte) : 0.0F;
            Advance[byte] = width;
        }
        return width;
    }
};

inline constexpr float kTabStop = 80.0F;

// The horizontal position after `byte` is added at `x` (a tab moves to the next tab stop).
inline float AdvanceAfter(const TLookMetrics& metrics, unsigned char byte, float x) {
    if (byte == '\t') {
        return (static_cast<float>(static_cast<int>(x / kTabStop)) + 1.0F) * kTabStop;
    }
    return x + metrics.Width(byte);
}

// A run of one look inside a line: from `Begin` (a column) up to the next run.
struct TWrapRun {
    int Begin = 0;
    const TLookMetrics* Metrics = nullptr;
};

// Where the rows of a line begin (columns; the first row begins at 0, so one entry per row),
// wrapping at a space where there is one and anywhere else when a word is wider than `width`.
// Spaces at the end of a row hang past the edge. A width of 0 or less does not wrap.
void WrapLine(std::string_view bytes, const std::vector<TWrapRun>& runs, float width,
              std::vector<int>& rowStarts);

// The number of rows only, without keeping where they start.
int CountRows(std::string_view bytes, const std::vector<TWrapRun>& runs, float width);

} // namespace ivok
