// SPDX-License-Identifier: GPL-2.0-or-later
#include "font_registration.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ivok {
namespace {

// Checks that a font file placed in a directory is registered until it is withdrawn, and that an
// absent or unusable one leaves nothing registered. Each test starts with an empty temporary
// directory, so Register finds a VT100.FON there only if the test put it there.
class FontRegistrationTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    std::string DirPath() const { return Dir.path().toStdString(); }
    QString FontPath() const { return Dir.filePath(QStringLiteral("VT100.FON")); }

    // Declared before Fonts and so destroyed after it: the directory still exists while the
    // registration is torn down.
    QTemporaryDir Dir;
    TFontRegistration Fonts;
};

TEST_F(FontRegistrationTest, MissingFileIsIgnored) {
    EXPECT_FALSE(Fonts.Register(DirPath()));
    EXPECT_FALSE(Fonts.IsRegistered());
    EXPECT_TRUE(Fonts.Families().isEmpty());
    Fonts.Withdraw(); // nothing to withdraw, nothing happens
}

TEST_F(FontRegistrationTest, UnusableFileIsIgnored) {
    QFile file(FontPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a font");
    file.close();
    EXPECT_FALSE(Fonts.Register(DirPath()));
    EXPECT_FALSE(Fonts.IsRegistered());
}

TEST_F(FontRegistrationTest, RegistersTheProgramDirectoryFontUntilWithdrawn) {
    if (!QFile::exists(QStringLiteral(IVOK_TEST_FONT_FILE))) {
        GTEST_SKIP() << "no font file to stand in for VT100.FON";
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(IVOK_TEST_FONT_FILE), FontPath()));

    ASSERT_TRUE(Fonts.Register(DirPath()));
    // The family name comes from the font's contents, not from the file name VT100.FON.
    EXPECT_TRUE(Fonts.Families().contains(QStringLiteral("DejaVu Sans Mono")));

    Fonts.Withdraw();
    EXPECT_FALSE(Fonts.IsRegistered());
    EXPECT_TRUE(Fonts.Families().isEmpty());
}

} // namespace
} // namespace ivok
