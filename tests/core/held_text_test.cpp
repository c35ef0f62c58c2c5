// SPDX-License-Identifier: GPL-2.0-or-later
// Text held back after login that would outgrow the pending buffer: the whole lines held go
// first and the unfinished one is completed from the next read, so a flood's lines are not cut
// where its reads end.
#include "fakes.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ivok::test {
namespace {

using Texts = std::vector<std::string>;

std::string TalkLine(int i) {
    char line[32];
    std::snprintf(line, sizeof line, "<bob> line %05d of talk", i);
    return line;
}

// Lines from `from` on, as one read of `size` bytes that ends inside a line.
std::string ReadOf(int from, std::size_t size) {
    std::string read;
    for (int i = from; read.size() < size; ++i) {
        read += TalkLine(i) + "\r\n";
    }
    read.resize(size);
    return read;
}

// The lines a run of reads should show: every talk line whole, from 0 to the last one ended.
Texts WholeLines(const std::string& text) {
    Texts lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') {
            line.pop_back(); // shown lines are trimmed
        }
        lines.push_back(line);
    }
    return lines;
}

struct HeldCase {
    const char* Name;
    std::size_t FirstRead;
    std::size_t SecondRead;
};

TEST(CoreHeldText, FloodLinesStayWholeAcrossReads) {
    const HeldCase cases[] = {
        {"a full read, then another", kReadMax, kReadMax},
        {"a full read, then a short one", kReadMax, 200},
        {"most of a read, then one that would overflow", 15000, 3000},
    };
    for (const HeldCase& c : cases) {
        CoreRig rig;
        rig.LogIn();
        const std::string text = ReadOf(0, c.FirstRead + c.SecondRead) + "\r\n";
        rig.Read(text.substr(0, c.FirstRead));
        rig.Read(text.substr(c.FirstRead, c.SecondRead));
        rig.Read("\r\n"); // ends what is still held
        const Texts expected = WholeLines(text);
        const Texts shown = rig.View.Shown();
        ASSERT_EQ(shown.size(), expected.size()) << c.Name;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            ASSERT_EQ(shown[i], expected[i]) << c.Name << ", line " << i;
        }
    }
}

TEST(CoreHeldText, ALineLongerThanTheBufferStillGoesInPieces) {
    CoreRig rig;
    rig.LogIn();
    rig.Read("<bob> short\r\n<bob> " + std::string(9000, 'x'));
    rig.Read(std::string(9000, 'y') + "\r\n");
    EXPECT_EQ(rig.View.Shown(),
              (Texts{"<bob> short", "<bob> " + std::string(9000, 'x'), std::string(9000, 'y')}));
}

} // namespace
} // namespace ivok::test
