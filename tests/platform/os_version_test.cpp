#include "os_version.h"

#include "cp1252.h"

#include <QString>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace ivok {
namespace {

TEST(OsVersionTest, TextIsTheSystemNameThenItsVersionInBrackets) {
    EXPECT_EQ(BuildOsVersionText("Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64"),
              "Debian GNU/Linux 12 (bookworm)   [6.1.0-18-amd64]");

    const TOsVersion os = ReadOsVersion();
    EXPECT_EQ(os.Text, Utf8ToCp1252(QSysInfo::prettyProductName().toStdString()) + "   [" +
                           Utf8ToCp1252(QSysInfo::kernelVersion().toStdString()) + "]");
}

} // namespace
} // namespace ivok
