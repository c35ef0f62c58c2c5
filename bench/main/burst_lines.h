// SPDX-License-Identifier: GPL-2.0-or-later
// The burst the end-to-end benchmarks send: styled lines of mixed categories, cut into reads of
// about 16 KB, so the client and the floor it is measured against take the same bytes.
#pragma once

#include <string>
#include <vector>

namespace ivok::bench {

constexpr std::size_t kBurstChunkBytes = 16000;

inline std::string BurstLine(int i) {
    switch (i % 6) {
    case 0:
        return "<bob> line " + std::to_string(i) + " of ordinary talk in the hall";
    case 1:
        // Arrivals and departures in pairs, so the roster stays small as in a real room.
        return (i / 6) % 2 == 0
                   ? "<Qel> guest" + std::to_string((i / 12) % 50) + " comes in !"
                   : "<Qel> guest" + std::to_string((i / 12) % 50) + " leaves the chat.";
    case 2:
        return "<Qel> bob tells you: private line " + std::to_string(i);
    case 3:
        return "<ann> my own words, number " + std::to_string(i);
    case 4:
        return "<Qel> * bob waves at everybody " + std::to_string(i);
    default:
        return "<carl> ann: a line about you " + std::to_string(i);
    }
}

// The burst as the reads it is sent in, each line ended by CR LF.
inline std::vector<std::string> BurstChunks(int lines) {
    std::vector<std::string> chunks(1);
    for (int i = 0; i < lines; ++i) {
        std::string line = BurstLine(i) + "\r\n";
        if (chunks.back().size() + line.size() > kBurstChunkBytes) {
            chunks.emplace_back();
        }
        chunks.back() += line;
    }
    return chunks;
}

} // namespace ivok::bench
