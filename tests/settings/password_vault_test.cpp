#include "password_vault.h"
#include "settings_error.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace ivok {
namespace {

TEST(PasswordVault, KeyFileIsPrivateAndEachValueHasItsOwnNonce) {
    test::TempDir tmp;
    const PasswordVault vault;
    EXPECT_EQ(vault.KeyPath(), tmp.Path() + "/config/ivok/secret.key");
    EXPECT_FALSE(std::filesystem::exists(vault.KeyPath()));
    EXPECT_EQ(vault.Protect(""), ""); // nothing secret, no key needed
    EXPECT_FALSE(std::filesystem::exists(vault.KeyPath()));

    const std::string a = vault.Protect("pw");
    const std::string b = vault.Protect("pw");
    EXPECT_NE(a, b);
    EXPECT_TRUE(PasswordVault::IsProtected(a));
    EXPECT_EQ(vault.Reveal(a), "pw");
    EXPECT_EQ(vault.Reveal(b), "pw");

    struct stat st {};
    ASSERT_EQ(::stat(vault.KeyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
}

TEST(PasswordVault, TamperedValueReadsEmpty) {
    test::TempDir tmp;
    const PasswordVault vault;
    std::string v = vault.Protect("secret");
    v[v.size() - 2] = v[v.size() - 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(vault.Reveal(v), "");
}

TEST(PasswordVault, UnwritableKeyFolderIsAWriteError) {
    test::TempDir tmp;
    tmp.Write("file", "x");
    const PasswordVault vault(tmp.File("file") + "/ivok/secret.key");
    EXPECT_THROW(vault.Protect("pw"), SettingsWriteError);
}

} // namespace
} // namespace ivok
