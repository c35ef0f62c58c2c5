// SPDX-License-Identifier: GPL-2.0-or-later
#include "password_vault.h"
#include "settings.h"
#include "settings_error.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace ivok {
namespace {

// The key file is made by the first Protect that has something to seal, not by the constructor.
// The folder has to come before the vault, because it sets the configuration home from which the
// default key path is built.
TEST(PasswordVault, KeyFileIsPrivateAndEachValueHasItsOwnNonce) {
    test::TempDir tmp;
    const PasswordVault vault;
    EXPECT_EQ(vault.KeyPath(), tmp.Path() + "/config/ivok/secret.key");
    EXPECT_FALSE(std::filesystem::exists(vault.KeyPath()));
    EXPECT_EQ(vault.Protect(""), ""); // nothing secret, no key needed
    EXPECT_FALSE(std::filesystem::exists(vault.KeyPath()));

    const std::string a = vault.Protect("pw");
    const std::string b = vault.Protect("pw");
    // The same password sealed twice under one key must give different texts, or equal passwords
    // could be recognized in the settings file. Both still open with that key.
    EXPECT_NE(a, b);
    EXPECT_TRUE(PasswordVault::IsProtected(a));
    EXPECT_EQ(vault.Reveal(a), "pw");
    EXPECT_EQ(vault.Reveal(b), "pw");

    struct stat st {};
    ASSERT_EQ(::stat(vault.KeyPath().c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permissions alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
}

TEST(PasswordVault, TamperedValueReadsEmpty) {
    test::TempDir tmp;
    const PasswordVault vault;
    std::string v = vault.Protect("secret");
    // Always a real change: an 'A' becomes 'B' and any other character becomes 'A'. Writing a
    // fixed letter would leave the value intact whenever it already stood there.
    v[v.size() - 2] = v[v.size() - 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(vault.Reveal(v), "");
}

// A regular file stands where the path needs a folder, so making the key folder fails for every
// user, root included. Taking away permissions would not stop root.
TEST(PasswordVault, UnwritableKeyFolderIsAWriteError) {
    test::TempDir tmp;
    tmp.Write("file", "x");
    const PasswordVault vault(tmp.File("file") + "/ivok/secret.key");
    EXPECT_THROW(vault.Protect("pw"), SettingsWriteError);
}

// A set, because a directory is listed in no fixed order. Comparing all the names at once also
// finds files that should not be there. Subfolders are listed by name but not entered.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A new key in place of a damaged one would make every password sealed with the old key unreadable
// for good. So the vault reports the file and refuses to seal, and the test checks that neither
// the key nor the sealed value has changed.
TEST(PasswordVault, DamagedKeyFileIsNeverReplaced) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
        bool folder = false;
    };
    // The size must be exactly 32 bytes. One newline after a whole key makes 33 and is refused,
    // not trimmed, and 64 bytes are not cut down to the first 32.
    const Case cases[] = {
        {"empty", "", "0 bytes instead of 32"},
        {"trailing newline", std::string(32, 'k') + "\n", "33 bytes instead of 32"},
        {"short", std::string(16, 'k'), "16 bytes instead of 32"},
        {"long", std::string(64, 'k'), "64 bytes instead of 32"},
        {"a folder", "", "Is a directory", true},
    };
    const std::string settings = "[C_a]\nLogin=bob\nPassword=ivok-sb1:SEALEDWITHTHEOLDKEY\n";
    for (const Case& c : cases) {
        test::TempDir tmp;
        const std::string key = PasswordVault::DefaultKeyPath();
        const std::string folder = tmp.Path() + "/config/ivok";
        std::filesystem::create_directories(folder);
        if (c.folder) {
            std::filesystem::create_directory(key);
        } else {
            tmp.Write("config/ivok/secret.key", c.bytes);
        }
        tmp.Write("SETTINGS.OCF", settings);
        TSettings store;
        store.OpenSettings(tmp.Path());
        const std::string text = "The password key file " + key + " cannot be used (" + c.reason +
                                 ").\nIVOK leaves it as it is; passwords cannot be saved until "
                                 "it is repaired or moved away.";
        EXPECT_EQ(store.CheckFiles(), (std::vector<TFileProblem>{{false, text}})) << c.what;

        // The second attempt shows that the first refusal left nothing behind, such as a fresh
        // key, that would let a later write through.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                // The password is not empty, so this write needs the key. An empty one would be
                // stored without it and nothing would be thrown.
                store.WriteConfigParam("C_a", TConfigParam{"", "h", "1", "bob", "pw", "S_x", ""});
                ADD_FAILURE() << c.what << ": no error";
            } catch (const KeyFileError& e) {
                // The user gets the same text at start, from CheckFiles, and at each refused save.
                EXPECT_EQ(std::string(e.what()), text) << c.what;
            }
        }
        // The old key and the value sealed with it are both still there.
        if (c.folder) {
            EXPECT_TRUE(std::filesystem::is_directory(key)) << c.what;
        } else {
            EXPECT_EQ(tmp.Read("config/ivok/secret.key"), c.bytes) << c.what;
        }
        EXPECT_NE(tmp.Read("SETTINGS.OCF").find("Password=ivok-sb1:SEALEDWITHTHEOLDKEY\n"),
                  std::string::npos)
            << c.what;
        // No half-made key or temporary copy may remain beside the damaged one.
        EXPECT_EQ(FilesIn(folder), std::set<std::string>{"secret.key"}) << c.what;
    }
}

TEST(PasswordVault, KeyFileAndFolderOpenToOthersAreTightened) {
    test::TempDir tmp;
    const PasswordVault vault;
    const std::string folder = tmp.Path() + "/config/ivok";
    vault.Protect("pw");
    // What a creation killed before its link left, beside a name that is not ours.
    tmp.Write("config/ivok/secret.key.new", "half");
    // Only names that a key creation uses are cleared away: "secret.key.new" and those that
    // continue it with a dash. "secret.key.bak" has to survive the check.
    tmp.Write("config/ivok/secret.key.new-Ab12Cd", "half");
    tmp.Write("config/ivok/secret.key.bak", "mine");
    ::chmod(folder.c_str(), 0755);
    ::chmod(vault.KeyPath().c_str(), 0644);
    // Permissions that could be put right are not reported, so the list is empty although both
    // modes were too open.
    EXPECT_EQ(vault.CheckKeyFile(), std::vector<TFileProblem>{});
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(vault.KeyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"secret.key", "secret.key.bak"}));

    // Files of another user stay as they are, and the user is told.
    ::chmod(folder.c_str(), 0755);
    ::chmod(vault.KeyPath().c_str(), 0644);
    // A group of -1 leaves the group as it is. Without root the test ends here as skipped, after
    // the checks above have run.
    if (::chown(folder.c_str(), 12345, static_cast<gid_t>(-1)) != 0 ||
        ::chown(vault.KeyPath().c_str(), 12345, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    EXPECT_EQ(vault.CheckKeyFile(),
              (std::vector<TFileProblem>{
                  {true, "The password key folder " + folder +
                             " is open to other users, and IVOK cannot change its permissions."},
                  {true, "The password key file " + vault.KeyPath() +
                             " can be read by other users, and IVOK cannot change its "
                             "permissions."}}));
    // Root may change the mode of a file it does not own, so the unchanged 0644 shows that the
    // vault goes by the owner, not by whether chmod would work.
    ASSERT_EQ(::stat(vault.KeyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// "secret.key.new", left by an older way of making the key, may be the only copy of it.
TEST(PasswordVault, AnOldNewKeyIsPutInPlaceWhenThereIsNoKey) {
    struct Case {
        const char* what;
        const char* key; // nullptr: no key file
        std::string leftover;
        std::set<std::string> files; // afterwards
        bool sealedReadable;         // the password sealed with the leftover's key
    };
    const std::string whole(32, 'k');
    const Case cases[] = {
        {"no key: the leftover becomes the key", nullptr, whole, {"secret.key"}, true},
        {"a whole key: the leftover goes", "KEY", whole, {"secret.key"}, false},
        {"a damaged key: both stay", "short", whole, {"secret.key", "secret.key.new"}, false},
        {"no key and a short leftover: it stays", nullptr, "half", {"secret.key.new"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        const std::string folder = tmp.Path() + "/config/ivok";
        // A password sealed with the key that the leftover holds.
        std::string sealed;
        {
            // This vault has a key path of its own outside the configuration folder, so sealing
            // here does not create the "secret.key" that the case is about. It is built before
            // maker.key exists; the key is read when Protect needs it.
            const PasswordVault maker(tmp.Path() + "/maker.key");
            tmp.Write("maker.key", whole);
            sealed = maker.Protect("pw");
        }
        std::filesystem::create_directories(folder);
        ::chmod(folder.c_str(), 0700);
        tmp.Write("config/ivok/secret.key.new", c.leftover);
        if (c.key != nullptr) {
            // "KEY" stands for a whole key of 32 bytes that differs from the leftover's, so the
            // sealed password cannot be opened with it. Any other text is written as it is:
            // "short" gives a damaged key of 5 bytes.
            const std::string key = std::string(c.key) == "KEY" ? std::string(32, 'o') : c.key;
            tmp.Write("config/ivok/secret.key", key);
            ::chmod((folder + "/secret.key").c_str(), 0600);
        }
        const PasswordVault vault;
        vault.CheckKeyFile();
        EXPECT_EQ(FilesIn(folder), c.files);
        // Reveal tells which key is in place: it gives "pw" only with the leftover's bytes. With
        // another key, a damaged one or none it gives an empty text and does not throw.
        EXPECT_EQ(vault.Reveal(sealed), c.sealedReadable ? "pw" : "");
    }
}

} // namespace
} // namespace ivok
