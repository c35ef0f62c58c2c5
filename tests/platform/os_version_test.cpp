// SPDX-License-Identifier: GPL-2.0-or-later
#include "os_version.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/utsname.h>

namespace ivok {
namespace {

// Checks the version text twice: built from fixed strings, then read from the running system and
// compared with uname.
TEST(OsVersionTest, TextIsTheSystemNameThenItsVersionInBrackets) {
    EXPECT_EQ(BuildOsVersionText("Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64"),
              "Debian GNU/Linux 12 (bookworm)   [6.1.0-18-amd64]");
}

TEST(OsVersionTest, TheBracketsHoldThisKernelsRelease) {
#ifndef __linux__
    GTEST_SKIP() << "the kernel release is checked against uname on Linux only";
#else
    utsname system{};
    ASSERT_EQ(::uname(&system), 0);
    const std::string tail = std::string("   [") + system.release + "]";
    const std::string text = ReadOsVersion().Text;
    // This also guards the subtraction below: with a text shorter than the tail the unsigned
    // difference would wrap and substr would throw.
    ASSERT_GT(text.size(), tail.size()) << text; // a system name comes first
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
#endif
}

} // namespace
} // namespace ivok
