// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_store.h"

#include <algorithm>

namespace ivok {

// Keeps all lines in one flat buffer without storing breaks or lengths: a line leads through Lines
// to its first run, the run to a byte offset in Text, and the next line's start marks the end.
// Each change must therefore keep the three arrays in step, shifting offsets and run indexes when
// the front changes. At least one line, and one run per line, must exist, because Insert reads the
// last of each and CharacterCount subtracts one.
TTextStore::TTextStore() {
    Looks.push_back(TFontParam{});
    Clear();
}

// The view points into Text, so it is good only until the next change to the store.
std::string_view TTextStore::LineBytes(std::size_t line) const {
    const std::size_t begin = LineStart(line);
    const std::size_t end = line + 1 < Lines.size() ? LineStart(line + 1) : Text.size();
    return std::string_view(Text).substr(begin, end - begin);
}

std::span<const TTextStore::TRun> TTextStore::RunsOf(std::size_t line) const {
    const std::size_t first = Lines[line];
    const std::size_t last = line + 1 < Lines.size() ? Lines[line + 1] : Runs.size();
    return std::span<const TRun>(Runs).subspan(first, last - first);
}

std::size_t TTextStore::LineOfPosition(std::size_t position) const {
    // The first line whose first position lies beyond `position`, less one.
    std::size_t low = 0;
    std::size_t high = Lines.size();
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (PositionOfLine(middle) <= position) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}

std::uint16_t TTextStore::LookId(const TFontParam& look) {
    // A style has eight looks and changes rarely: a short walk from the newest finds it.
    for (std::size_t i = Looks.size(); i-- > 1;) {
        if (Looks[i] == look) {
            return static_cast<std::uint16_t>(i);
        }
    }
    if (Looks.size() >= 0xFFFF) {
        // A session that went through thousands of style edits: start the table again from
        // the looks still in use.
        std::vector<std::uint16_t> remap(Looks.size(), 0);
        std::vector<TFontParam> kept{Looks[0]};
        for (TRun& run : Runs) {
            // Zero in `remap` means not met yet, which works because kept looks are numbered from
            // 1. Runs with looks 7, 0, 7, 3 become 1, 0, 1, 2, so ids handed out earlier no longer
            // hold.
            if (run.Look != 0 && remap[run.Look] == 0) {
                remap[run.Look] = static_cast<std::uint16_t>(kept.size());
                kept.push_back(Looks[run.Look]);
            }
            run.Look = remap[run.Look];
        }
        Looks = std::move(kept);
        return LookId(look);
    }
    Looks.push_back(look);
    return static_cast<std::uint16_t>(Looks.size() - 1);
}

void TTextStore::Append(std::string_view bytes, std::uint16_t look) {
    // The index is taken before the run is pushed. Even empty `bytes` get a run, which LineStart
    // needs.
    Lines.push_back(static_cast<std::uint32_t>(Runs.size()));
    Runs.push_back(TRun{static_cast<std::uint32_t>(Text.size()), look});
    Text.append(bytes);
}

void TTextStore::Insert(std::string_view bytes, std::uint16_t look) {
    if (bytes.empty()) {
        return;
    }
    const TRun& last = Runs.back();
    const bool lineEmpty = last.Start == Text.size() && Runs.size() == Lines.back() + 1;
    if (lineEmpty) {
        // Text into an empty line takes its look from the text.
        Runs.back().Look = look;
    } else if (last.Look != look) {
        Runs.push_back(TRun{static_cast<std::uint32_t>(Text.size()), look});
    }
    Text.append(bytes);
}

std::size_t TTextStore::MakeRoom(std::size_t incoming, std::size_t capacity, std::size_t room,
                                 TDroppedLines* dropped, std::size_t unsaved) {
    const std::size_t removed = TDropRule{capacity, room}.LinesToDrop(
        CharacterCount(), incoming, Lines.size(),
        [this](std::size_t line) { return LineBytes(line).size(); });
    if (removed == 0) {
        return 0;
    }
    if (dropped != nullptr) {
        // Copied before DropFront erases the bytes these views point to.
        for (std::size_t line = unsaved; line < removed; ++line) {
            dropped->Add(LineBytes(line));
        }
    }
    DropFront(removed);
    return removed;
}

// `lines` must be below the line count, since the first line kept supplies both offsets. Dropping
// one of "ab", "cde", "f" turns run starts 2, 5 into 0, 3.
void TTextStore::DropFront(std::size_t lines) {
    const std::uint32_t firstRun = Lines[lines];
    const std::uint32_t firstByte = Runs[firstRun].Start;
    Text.erase(0, firstByte);
    Runs.erase(Runs.begin(), Runs.begin() + firstRun);
    for (TRun& run : Runs) {
        run.Start -= firstByte;
    }
    Lines.erase(Lines.begin(), Lines.begin() + static_cast<std::ptrdiff_t>(lines));
    for (std::uint32_t& line : Lines) {
        line -= firstRun;
    }
}

void TTextStore::Prepend(std::string_view bytes, std::uint16_t look) {
    const auto length = static_cast<std::uint32_t>(bytes.size());
    Text.insert(0, bytes);
    for (TRun& run : Runs) {
        run.Start += length;
    }
    Runs.insert(Runs.begin(), TRun{0, look});
    // One run now precedes all others, so each index moves by one.
    for (std::uint32_t& line : Lines) {
        ++line;
    }
    Lines.insert(Lines.begin(), 0);
}

void TTextStore::SetUniformLook(const TFontParam& look) {
    Looks.resize(1);
    Looks.push_back(look);
    // Runs of one line that now share the look are merged.
    std::vector<TRun> runs;
    runs.reserve(Lines.size());
    for (std::size_t line = 0; line < Lines.size(); ++line) {
        const std::uint32_t first = Lines[line];
        Lines[line] = static_cast<std::uint32_t>(runs.size());
        runs.push_back(TRun{Runs[first].Start, 1});
    }
    Runs = std::move(runs);
}

void TTextStore::Clear() {
    Text.clear();
    Text.shrink_to_fit();
    // Look 0 survives every change to the looks, so this run stays valid.
    Runs.assign(1, TRun{0, 0});
    Runs.shrink_to_fit();
    Lines.assign(1, 0);
    Lines.shrink_to_fit();
}

} // namespace ivok
