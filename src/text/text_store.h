// SPDX-License-Identifier: GPL-2.0-or-later
// The text window's line store: the Windows-1252 bytes of every line in one buffer, and for each
// line where its runs of one look start. About 16 bytes per line above the text itself, against
// the hundreds a rich-text document spends, so a full window stays small.
#pragma once

#include "drop_rule.h"
#include "dropped_lines.h"
#include "settings.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

class TTextStore {
public:
    static constexpr int kMaxLength = static_cast<int>(kTextCapacity);

    struct TRun {
        std::uint32_t Start = 0; // byte offset into the buffer
        std::uint16_t Look = 0;  // index into the looks
    };

    // One empty line in look 0, the window's default look.
    TTextStore();

    std::size_t LineCount() const { return Lines.size(); }
    std::string_view LineBytes(std::size_t line) const;
    // The runs of a line, each with its start in the buffer (the first starts at the line).
    std::span<const TRun> RunsOf(std::size_t line) const;
    std::size_t LineStart(std::size_t line) const { return Runs[Lines[line]].Start; }

    // Every character, one for each break between lines included.
    std::size_t CharacterCount() const { return Text.size() + Lines.size() - 1; }
    // The position of the first character of `line`, and the line holding `position`.
    std::size_t PositionOfLine(std::size_t line) const { return LineStart(line) + line; }
    std::size_t LineOfPosition(std::size_t position) const;

    // The index of a look, added the first time it is seen. Look 0 is the default look.
    std::uint16_t LookId(const TFontParam& look);
    const TFontParam& Look(std::uint16_t id) const { return Looks[id]; }
    std::size_t LookCount() const { return Looks.size(); }

    // A new line holding `bytes`.
    void Append(std::string_view bytes, std::uint16_t look);
    // `bytes` at the end of the last line.
    void Insert(std::string_view bytes, std::uint16_t look);

    // Makes room for `incoming` more characters within `capacity` by the drop rule: when the
    // text would pass it, the oldest lines go until `room` characters more than needed are
    // free; the last line always stays. The removed lines' bytes, but the first `unsaved` of
    // them, are added to `dropped`, oldest first. Returns how many lines went.
    std::size_t MakeRoom(std::size_t incoming, std::size_t capacity, std::size_t room,
                         TDroppedLines* dropped, std::size_t unsaved = 0);
    // A new first line holding `bytes`.
    void Prepend(std::string_view bytes, std::uint16_t look);
    // Every run in `look`, the only look besides the default one from now on.
    void SetUniformLook(const TFontParam& look);
    // Back to one empty line; the looks are kept.
    void Clear();

private:
    void DropFront(std::size_t lines);

    std::string Text;
    std::vector<std::uint32_t> Lines; // index of each line's first run
    std::vector<TRun> Runs;
    std::vector<TFontParam> Looks;
};

} // namespace ivok
