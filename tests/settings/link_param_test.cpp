// SPDX-License-Identifier: GPL-2.0-or-later
// The session's link keys: Reconnect, TLS and the trusted certificate's fingerprint.
#include "settings.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

// The normalized form that an accepted text has to come out as: 64 lower-case digits without
// colons. The cases below are cut and extended from it, so a change to its length or its first two
// digits changes what they test.
const std::string kLower = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// Expected is nullopt for a text that must be refused. Name becomes the end of the generated
// test's name, so it has to be unique and made of letters, digits or underscores.
struct FingerprintCase {
    const char* Name;
    std::string Text;
    std::optional<std::string> Expected;
};

class SettingsFingerprint : public testing::TestWithParam<FingerprintCase> {};

TEST_P(SettingsFingerprint, ReadsSixtyFourHexDigitsInAnyCaseWithOrWithoutColons) {
    EXPECT_EQ(NormalizeFingerprint(GetParam().Text), GetParam().Expected) << GetParam().Text;
}

// Each refused text is wrong in one way only. "NotHex" swaps one digit and keeps 64 characters;
// "ColonInsideAByte" keeps all 64 digits, since the "0" on each side of the colon replaces the two
// cut off, and only the colon's place is wrong.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsFingerprint,
    testing::Values(FingerprintCase{"Lower", kLower, kLower},
                    FingerprintCase{
                        "Upper", "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF",
                        kLower},
                    FingerprintCase{"Colons",
                                    "00:11:22:33:44:55:66:77:88:99:aa:BB:cc:DD:ee:FF:"
                                    "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF",
                                    kLower},
                    FingerprintCase{"Empty", "", std::nullopt},
                    FingerprintCase{"OneDigitShort", kLower.substr(1), std::nullopt},
                    FingerprintCase{"OneDigitMore", kLower + "0", std::nullopt},
                    FingerprintCase{"NotHex", "g" + kLower.substr(1), std::nullopt},
                    FingerprintCase{"ColonInsideAByte", "0:0" + kLower.substr(2), std::nullopt},
                    FingerprintCase{"LeadingColon", ":" + kLower, std::nullopt},
                    FingerprintCase{"TrailingColon", kLower + ":", std::nullopt},
                    FingerprintCase{"Blank", " " + kLower, std::nullopt}),
    [](const testing::TestParamInfo<FingerprintCase>& info) { return info.param.Name; });

class LinkParamTest : public test::SettingsFileTest {};

TEST_F(LinkParamTest, MissingKeysReadAsNo) {
    WriteFile("[C_Old]\r\nServer=chat.example\r\n");
    // Starts with all fields set, so a read that merely skipped missing keys would leave them and
    // fail.
    TLinkParam link{true, true, kLower};
    Store.ReadLinkParam(link, "C_Old");
    EXPECT_EQ(link, TLinkParam{});
}

TEST_F(LinkParamTest, ReadsTheKeysAndAFingerprintInAnyForm) {
    WriteFile("[C_New]\r\nReconnect=yes\r\nTLS=YES\r\nTLSFingerprint=" +
              std::string("00112233445566778899AABBCCDDEEFF") +
              "00112233445566778899AABBCCDDEEFF\r\n[C_Bad]\r\nTLS=no\r\n"
              "TLSFingerprint=00:11\r\n");
    TLinkParam link;
    Store.ReadLinkParam(link, "C_New");
    EXPECT_EQ(link, (TLinkParam{true, true, kLower}));
    // Reads into the record that C_New has just filled: TLS and the fingerprint must be cleared,
    // not kept. "00:11" is only two bytes long and reads as no fingerprint.
    Store.ReadLinkParam(link, "C_Bad");
    EXPECT_EQ(link, TLinkParam{});
}

TEST_F(LinkParamTest, WritesOnlyWhatAnOlderFileNeeds) {
    WriteFile("[C_S]\r\nServer=x\r\n");
    Store.WriteLinkParam("C_S", TLinkParam{});
    EXPECT_EQ(Content(), "[C_S]\r\nServer=x\r\n");
    Store.WriteLinkParam("C_S", TLinkParam{true, false, kLower});
    TLinkParam link;
    Store.ReadLinkParam(link, "C_S");
    EXPECT_EQ(link, (TLinkParam{true, false, kLower}));
    // TLS is false and was not in the file, so it gets no line.
    EXPECT_EQ(Content(), "[C_S]\r\nServer=x\r\nReconnect=yes\r\nTLSFingerprint=" + kLower + "\r\n");
    // Reconnect and the fingerprint are in the file now. Going back to their defaults must change
    // those lines, or the next read would still find the old values.
    Store.WriteLinkParam("C_S", TLinkParam{false, true, ""});
    Store.ReadLinkParam(link, "C_S");
    EXPECT_EQ(link, (TLinkParam{false, true, ""}));
}

} // namespace
} // namespace ivok
