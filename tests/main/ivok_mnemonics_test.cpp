// Mnemonics for the command buttons' captions: one letter each, none twice, never a digit,
// and the user's own "&" kept as text.
#include "ivok_mnemonics.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

TEST(Mnemonics, EachCaptionTakesItsFirstFreeLetter) {
    struct MnemonicCase {
        const char* Caption;
        const char* Expected;
    };
    // In order: the letters taken by one row are gone for the next.
    const MnemonicCase cases[] = {
        {"Who", "&Who"},  {"whisper", "w&hisper"}, {"1 Hello", "1 H&ello"},
        {"R&D", "&R&&D"}, {"rd", "r&d"},           {"42", "42"},
        {"", ""},         {"Éclair", "&Éclair"},
    };
    QString taken;
    for (const MnemonicCase& c : cases) {
        EXPECT_EQ(WithMnemonic(QString::fromUtf8(c.Caption), taken), QString::fromUtf8(c.Expected))
            << c.Caption;
    }
    EXPECT_EQ(taken, QString::fromUtf8("wherdé"));
}

} // namespace
} // namespace ivok
