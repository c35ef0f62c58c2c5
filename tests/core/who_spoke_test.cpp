// SPDX-License-Identifier: GPL-2.0-or-later
// Who said a line, when each user last spoke (on a clock the test sets), and how a silence
// is told.
#include "who_spoke.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

// Checks how a raw line and its category are turned into a kind, a sender and a text, and how the
// times of speaking are kept and worded. ReadSpokenLine and SilenceText are tried as plain
// functions over tables. TLastSpoken is fed lines through Heard with a time given by the caller,
// then asked by name, so no test waits on a real clock. Its results depend on the calls made
// before, so each test builds a fresh one.
struct SpokenCase {
    const char* Line;
    TextCategory Category;
    TSpokenKind Kind;
    const char* Sender;
    const char* Text;
};

TEST(WhoSpoke, ReadsTheSpeakerOfALine) {
    using K = TSpokenKind;
    // The name in brackets is the sender only for talk. In the <Qel> rows the speaker is read from
    // the words that follow, and talk under that name itself gives None. A leading time and the
    // closing carriage return are left out of the result. A broken name, such as one with a
    // hyphen, a leading space or a missing bracket, gives None with sender and text empty, as do
    // the empty line and a lone "<".
    const SpokenCase cases[] = {
        {"<Bruno> hello all\r", tcDefault, K::Talk, "Bruno", "hello all"},
        {"<Bruno> ann?\r", tcAboutMe, K::Talk, "Bruno", "ann?"},
        {"<ann> me\r", tcMyTalk, K::Talk, "ann", "me"},
        {"12:30:00 <Bruno> stamped\r", tcDefault, K::Talk, "Bruno", "stamped"},
        {"<Bruno>\r", tcDefault, K::Talk, "Bruno", ""},
        {"<Qel> Bruno tells you: hi\r", tcMe, K::Tell, "Bruno", "hi"},
        {"<Qel> Bruno asks you: why\r", tcMe, K::Tell, "Bruno", "why"},
        {"<Qel> Bruno replies: so\r", tcMe, K::Tell, "Bruno", "so"},
        {"<Qel> Bruno sends a message to you: m\r", tcMe, K::Tell, "Bruno", "m"},
        {"<Qel> * Bruno waves\r", tcEmote, K::Emote, "Bruno", "waves"},
        {"<Qel> Bruno comes in !\r", tcServer, K::None, "", ""},
        {"<Qel> Bruno beeps you\r", tcMe, K::None, "", ""},
        {"<Qel> You tell Bruno: x\r", tcOther, K::None, "", ""},
        {"<Qel> talk of the server\r", tcDefault, K::None, "", ""},
        {"<Bruno hello\r", tcDefault, K::None, "", ""},
        {"<Br-uno> hello\r", tcDefault, K::None, "", ""},
        {"< Bruno> hello\r", tcDefault, K::None, "", ""},
        {"Bruno> hello\r", tcDefault, K::None, "", ""},
        {"<Qel> * \r", tcEmote, K::None, "", ""},
        {"", tcDefault, K::None, "", ""},
        {"<", tcDefault, K::None, "", ""},
    };
    for (const SpokenCase& c : cases) {
        const TSpokenLine spoken = ReadSpokenLine(c.Line, c.Category);
        EXPECT_EQ(spoken.Kind, c.Kind) << c.Line;
        EXPECT_EQ(spoken.Sender, c.Sender) << c.Line;
        EXPECT_EQ(spoken.Text, c.Text) << c.Line;
    }
}

// Units are cut, not rounded: 59 seconds is still 0 min and 3599 is 59 min. From an hour on,
// minutes take two digits and vanish when zero, so 3660 gives "1 h 01" and 7200 gives "2 h".
// Negative time counts as 0, and hours do not turn into days.
TEST(WhoSpoke, SilenceIsToldInMinutesThenHours) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {-5, "0 min"},    {0, "0 min"},     {59, "0 min"}, {60, "1 min"},
        {180, "3 min"},   {3599, "59 min"}, {3600, "1 h"}, {3660, "1 h 01"},
        {4800, "1 h 20"}, {7199, "1 h 59"}, {7200, "2 h"}, {90000, "25 h"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(SilenceText(seconds), text) << seconds;
    }
}

TEST(WhoSpoke, KeepsTheLastTimeEachUserSpoke) {
    struct Heard {
        const char* Line;
        TextCategory Category;
        std::int64_t Now;
    };
    const Heard lines[] = {
        {"<Bruno> one\r", tcDefault, 100},       {"<Qel> Carl tells you: two\r", tcMe, 200},
        {"<Qel> * Dora smiles\r", tcEmote, 300}, {"<Qel> Eve comes in !\r", tcServer, 400},
        {"<Bruno> again\r", tcDefault, 500},     {"<Qel> Carl beeps you\r", tcMe, 600},
    };
    TLastSpoken spoken;
    for (const Heard& h : lines) {
        spoken.Heard(h.Line, h.Category, h.Now);
    }
    // Bruno's 500 replaces his 100. Carl stays at 200 because the beep at 600 is not speech, and
    // Eve's arrival records nothing. Names are compared with their case, so "bruno" is unknown.
    const std::pair<const char*, std::optional<std::int64_t>> expected[] = {
        {"Bruno", 500},        {"Carl", 200},           {"Dora", 300},
        {"Eve", std::nullopt}, {"bruno", std::nullopt},
    };
    for (const auto& [login, when] : expected) {
        EXPECT_EQ(spoken.LastSpoke(login), when) << login;
    }
}

TEST(WhoSpoke, AFloodOfNamesForgetsTheLongestSilent) {
    TLastSpoken spoken;
    spoken.Heard("<keep> first\r", tcDefault, 0);
    for (std::size_t i = 0; i < TLastSpoken::kKept + 10; ++i) {
        spoken.Heard("<u" + std::to_string(i) + "> x\r", tcDefault, 10 + static_cast<int>(i));
        // After this second line kKept + 4 further names arrive, enough to push "keep" out if
        // order of arrival decided. It stays because its time, 1000000, is later than theirs.
        if (i == 5) {
            spoken.Heard("<keep> again\r", tcDefault, 1000000);
        }
    }
    EXPECT_EQ(spoken.Size(), TLastSpoken::kKept);
    EXPECT_EQ(spoken.LastSpoke("keep"), 1000000);
    EXPECT_EQ(spoken.LastSpoke("u0"), std::nullopt);
    // The last name has i = kKept + 9 and was heard at 10 + i, which is kKept + 19.
    EXPECT_EQ(spoken.LastSpoke("u" + std::to_string(TLastSpoken::kKept + 9)),
              static_cast<std::int64_t>(TLastSpoken::kKept + 19));
}

} // namespace
} // namespace ivok
