// SPDX-License-Identifier: GPL-2.0-or-later
// Shortcuts for the command buttons' captions: one letter each, none twice, never a digit.
#include "ivok_mnemonics.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

TEST(Mnemonics, EachCaptionTakesItsFirstFreeLetter) {
    struct MnemonicCase {
        const char* Caption;
        const char* Expected; // as QKeySequence::toString gives it
    };
    // In order: the letters taken by one row are gone for the next.
    const MnemonicCase cases[] = {
        {"Who", "Alt+W"}, {"whisper", "Alt+H"}, {"1 Hello", "Alt+E"},
        {"R&D", "Alt+R"}, {"rd", "Alt+D"},      {"42", ""},
        {"", ""},         {"Éclair", "Alt+É"},  {"who eh", "Alt+O"},
        {"Owe", ""},
    };
    QString taken;
    for (const MnemonicCase& c : cases) {
        EXPECT_EQ(MnemonicFor(QString::fromUtf8(c.Caption), taken).toString(),
                  QString::fromUtf8(c.Expected))
            << c.Caption;
    }
    EXPECT_EQ(taken, QString::fromUtf8("wherdéo"));
}

} // namespace
} // namespace ivok
