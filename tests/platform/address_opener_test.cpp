// SPDX-License-Identifier: GPL-2.0-or-later
#include "address_opener.h"

#include "printable.h"
#include <QDesktopServices>
#include <QObject>

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace ivok {
namespace {

// One row serves both suites: an empty Opened means the selection must be refused, otherwise it is
// the exact URL expected.
struct AddressCase {
    std::string Selection; // Windows-1252, as selected in the text window
    std::string Opened;    // the URL handed to the desktop, empty when refused
};

// GoogleTest finds this by its name and argument type when it prints a parameter. The selections
// hold control characters and bytes that are not UTF-8, so they go through Printable.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << test::Printable(c.Selection);
}

class AddressToOpenTest : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressToOpenTest, OpensOnlyWebAndMailAddresses) {
    const AddressCase& c = GetParam();
    const std::optional<QUrl> url = AddressToOpen(c.Selection);
    if (c.Opened.empty()) {
        // The message is evaluated only when the check fails, and then url does hold a value, so
        // the dereference is valid.
        EXPECT_FALSE(url.has_value()) << url->toString().toStdString();
    } else {
        // An ASSERT, because the next line dereferences url.
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->toString().toStdString(), c.Opened);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, AddressToOpenTest,
    testing::Values(AddressCase{"http://x", "http://x"},
                    AddressCase{"https://example.org/a?b=c#d", "https://example.org/a?b=c#d"},
                    AddressCase{"ftp://ftp.example.org/pub/", "ftp://ftp.example.org/pub/"},
                    AddressCase{"mailto:someone@example.org", "mailto:someone@example.org"},
                    AddressCase{"www.example.org", "http://www.example.org"},
                    AddressCase{"WWW.example.org/page", "http://www.example.org/page"},
                    AddressCase{"HTTP://Example.ORG/Path", "http://example.org/Path"},
                    AddressCase{"  http://x/ \t", "http://x/"},
                    AddressCase{"\r\nwww.example.org\r", "http://www.example.org"},
                    AddressCase{"http://example.org/caf\xe9", "http://example.org/caf\xc3\xa9"}));

// Besides other schemes and local paths, these cover accepted schemes with nothing usable behind
// them, a space inside the address, and "www" without its dot. A drive letter such as "C:" looks
// like a scheme and must not pass as one.
INSTANTIATE_TEST_SUITE_P(
    Refused, AddressToOpenTest,
    testing::Values(AddressCase{"", ""}, AddressCase{"   \t ", ""}, AddressCase{"/etc/passwd", ""},
                    AddressCase{"file:///x", ""}, AddressCase{"FILE:///etc/passwd", ""},
                    AddressCase{"C:\\x", ""}, AddressCase{"C:/Windows/notepad.exe", ""},
                    AddressCase{"\\\\server\\share\\run.exe", ""}, AddressCase{"notepad.exe", ""},
                    AddressCase{"javascript:alert(1)", ""},
                    AddressCase{"data:text/html,<b>x</b>", ""},
                    AddressCase{"smb://server/share", ""}, AddressCase{"mailto:", ""},
                    AddressCase{"http://", ""}, AddressCase{"http:x", ""},
                    AddressCase{"http://a b", ""}, AddressCase{"www", ""},
                    AddressCase{"../x", ""}));

// Stands in for the desktop: records what would have been opened.
class OpenRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> Opened;
public slots:
    // Has to be a slot: QDesktopServices calls the handler by its name through the meta-object
    // system.
    void Open(const QUrl& url) { Opened.push_back(url); }
};

class OpenAddressTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* scheme : kSchemes) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &Recorder, "Open");
        }
    }
    // The handlers are registered for the whole process, so they are removed before Recorder goes
    // away with the fixture.
    void TearDown() override {
        for (const char* scheme : kSchemes) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    // "javascript" is listed although it must be refused: if it ever got through, the recorder
    // would catch it and the desktop would not be asked.
    static constexpr const char* kSchemes[] = {"http", "https", "ftp", "mailto", "javascript"};
    OpenRecorder Recorder;
};

TEST_F(OpenAddressTest, HandsTheTrimmedAddressToTheDesktop) {
    EXPECT_TRUE(OpenAddress(" www.example.org "));
    // Stops here when nothing was recorded, as the next line reads the first entry.
    ASSERT_EQ(Recorder.Opened.size(), 1u);
    EXPECT_EQ(Recorder.Opened[0], QUrl(QStringLiteral("http://www.example.org")));
}

TEST_F(OpenAddressTest, OpensNothingForOtherTexts) {
    EXPECT_FALSE(OpenAddress("javascript:alert(1)"));
    EXPECT_FALSE(OpenAddress("/etc/passwd"));
    EXPECT_FALSE(OpenAddress(""));
    // A false result is not enough; the recorder also shows that no handler was called on the way.
    EXPECT_TRUE(Recorder.Opened.empty());
}

} // namespace
} // namespace ivok

#include "address_opener_test.moc"
