// Text held back after login that would outgrow the pending buffer: the held line takes the
// next read's text up to its first line end, so a flood's lines are not cut where reads end.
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

struct HeldCase {
    const char* Name;
    std::string SecondRead; // what follows the held "<bob> line 00600 of"
    Texts LastShown;        // the lines shown after the first 600
    std::string Pending;
};

TEST(CoreHeldText, AHeldLineIsCompletedFromTheReadThatWouldOverflow) {
    std::string first;
    Texts shownFirst;
    for (int i = 0; i < 600; ++i) {
        first += TalkLine(i) + "\r\n";
        shownFirst.push_back(TalkLine(i));
    }
    first += "<bob> line 00600 of";
    ASSERT_LT(first.size(), kReadMax);
    std::string more;
    Texts shownMore{TalkLine(600)};
    for (int i = 601; i < 900; ++i) {
        more += TalkLine(i) + "\r\n";
        shownMore.push_back(TalkLine(i));
    }
    const std::string longEnd(1500, 'y');
    const HeldCase cases[] = {
        {"more lines follow", " talk\r\n" + more, shownMore, ""},
        // The rest of a read that ends inside a line is held, as always after login.
        {"more lines and a partial one follow", " talk\r\n" + more + "<bob> part",
         Texts{TalkLine(600)}, more + "<bob> part"},
        // A held line that cannot be completed within the buffer still goes alone.
        {"the held line would not fit", " talk" + longEnd + "\r\n" + more,
         [&] {
             Texts cut{"<bob> line 00600 of", "talk" + longEnd};
             cut.insert(cut.end(), shownMore.begin() + 1, shownMore.end());
             return cut;
         }(),
         ""},
    };
    for (const HeldCase& c : cases) {
        CoreRig rig;
        rig.LogIn();
        rig.Read(first);
        ASSERT_GT(first.size() + c.SecondRead.size(), kReadMax) << c.Name;
        rig.Read(c.SecondRead);
        Texts expected = shownFirst;
        expected.insert(expected.end(), c.LastShown.begin(), c.LastShown.end());
        EXPECT_EQ(rig.View.Shown(), expected) << c.Name;
        EXPECT_EQ(rig.Core.PendingText(), c.Pending) << c.Name;
    }
}

} // namespace
} // namespace ivok::test
