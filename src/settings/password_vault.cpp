// SPDX-License-Identifier: GPL-2.0-or-later
#include "password_vault.h"

#include "settings_error.h"
#include "temp_files.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace ivok {

namespace {

// Seals session passwords for the settings file and opens them again, with one secret key kept in
// a file of its own. Protect fetches the key, making it on first use, and gives prefixed base64
// text; Reveal reverses this and answers a value it cannot open with an empty password. Both read
// the key file afresh on each call and wipe their copy of the key after use. LoadKey tells a
// missing key from a damaged one, and only a missing one leads to a new key. CheckKeyFile is a
// separate pass over leftovers and permissions.
constexpr std::string_view kPrefix = "ivok-sb1:";
// Protect and Reveal must use the same variant, or values already stored no longer decode.
constexpr int kB64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
// A new key is written to "secret.key.new-XXXXXX" and then linked into place.
constexpr std::string_view kTempMarker = ".new-";

// "/secret.key" gives "/", and a bare file name gives ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Tightens a file or folder that others may read, when it is ours. False when it stays open.
bool MakePrivate(const std::string& path, mode_t privateMode) {
    struct stat st {};
    // A path that cannot be examined counts as private, so a folder not yet made raises no
    // warning. The mask 077 covers every group and other permission bit.
    if (::stat(path.c_str(), &st) != 0 || (st.st_mode & 077) == 0) {
        return true;
    }
    return st.st_uid == ::geteuid() && ::chmod(path.c_str(), privateMode) == 0;
}

void InitSodium() {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

bool MakeDirs(const std::string& dir) {
    // Create each missing component, the last one private.
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        // Stops only at a slash or at the end: "/home/u/.config" is tried as "/home", "/home/u"
        // and "/home/u/.config". Starting at 1 keeps a leading slash from giving an empty name.
        if (i < dir.size() && dir[i] != '/') {
            continue;
        }
        const std::string part = dir.substr(0, i);
        // A component that exists already is accepted and keeps its mode.
        if (::mkdir(part.c_str(), i == dir.size() ? 0700 : 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes counts as failure too; otherwise the loop might never end.
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

PasswordVault::PasswordVault() : PasswordVault(DefaultKeyPath()) {}

PasswordVault::PasswordVault(std::string keyPath) : KeyFile(std::move(keyPath)) {
    InitSodium();
}

std::string PasswordVault::DefaultKeyPath() {
    std::string base;
    // A relative XDG_CONFIG_HOME is ignored, as if it were not set.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.config";
    } else {
        base = ".config";
    }
    return base + "/ivok/secret.key";
}

bool PasswordVault::IsProtected(std::string_view stored) {
    return stored.substr(0, kPrefix.size()) == kPrefix;
}

PasswordVault::KeyState PasswordVault::LoadKey(std::string& key, std::string& reason) const {
    // O_NONBLOCK keeps the open from hanging when the path is a FIFO without a writer; the S_ISREG
    // test below then turns it down.
    const int fd = ::open(KeyFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only these two errors mean that there is no key. Any other, such as a denied permission,
        // counts as damage, so that LoadOrCreateKey does not go on to make a new key.
        if (errno == ENOENT || errno == ENOTDIR) {
            return KeyState::Missing;
        }
        reason = std::strerror(errno);
        return KeyState::Damaged;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return KeyState::Damaged;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
        ::close(fd);
        return KeyState::Damaged;
    }
    // One byte more than a key is asked for, so that a file that is too long shows as a wrong
    // count instead of being cut to a valid length.
    key.assign(crypto_secretbox_KEYBYTES + 1, '\0');
    std::size_t got = 0;
    while (got < key.size()) {
        const ssize_t n = ::read(fd, key.data() + got, key.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reason = std::strerror(errno);
            ::close(fd);
            sodium_memzero(key.data(), key.size());
            return KeyState::Damaged;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Both the bytes read and the size from fstat must match, which also catches a file that
    // changed length in between.
    if (got != crypto_secretbox_KEYBYTES || st.st_size != crypto_secretbox_KEYBYTES) {
        sodium_memzero(key.data(), key.size());
        reason = std::to_string(st.st_size) + " bytes instead of " +
                 std::to_string(crypto_secretbox_KEYBYTES);
        return KeyState::Damaged;
    }
    key.resize(crypto_secretbox_KEYBYTES);
    return KeyState::Loaded;
}

std::string PasswordVault::DamagedText(const std::string& reason) const {
    return "The password key file " + KeyFile + " cannot be used (" + reason +
           ").\nIVOK leaves it as it is; passwords cannot be saved until it is repaired or "
           "moved away.";
}

std::string PasswordVault::LoadOrCreateKey() const {
    std::string key;
    std::string reason;
    switch (LoadKey(key, reason)) {
    case KeyState::Loaded:
        return key;
    case KeyState::Damaged:
        throw KeyFileError(DamagedText(reason));
    case KeyState::Missing:
        break;
    }
    const std::size_t slash = KeyFile.rfind('/');
    // A bare file name, or a file directly under "/", needs no folder made.
    if (slash != std::string::npos && slash > 0 && !MakeDirs(KeyFile.substr(0, slash))) {
        throw SettingsWriteError(KeyFile);
    }
    key.assign(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    // Written aside, then linked into place: a crash never leaves a short key behind, and a
    // key file that appeared meanwhile (another IVOK) is kept, never replaced.
    std::string temp;
    const int fd = CreateTempBeside(KeyFile, kTempMarker, temp);
    bool ok = fd >= 0;
    // The mode is set before the key bytes are written, so they are never in a file with wider
    // permissions.
    ok = ok && ::fchmod(fd, 0600) == 0;
    ok = ok && WriteAll(fd, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    ok = ok && SyncFile(fd);
    const bool linked = ok && ::link(temp.c_str(), KeyFile.c_str()) == 0;
    // errno must be looked at here, straight after link: the unlink and close below may change it.
    const bool taken = ok && !linked && errno == EEXIST;
    if (fd >= 0) {
        ::unlink(temp.c_str());
        ::close(fd);
    }
    if (linked) {
        SyncFolderOf(KeyFile);
        return key;
    }
    // The key made here never got its name, so it is wiped. If another process won the race, its
    // key is loaded and used instead.
    sodium_memzero(key.data(), key.size());
    if (taken && LoadKey(key, reason) == KeyState::Loaded) {
        return key;
    }
    // An empty reason means that the other key had vanished again by the time of the second
    // LoadKey; that ends as a write error.
    if (taken && !reason.empty()) {
        throw KeyFileError(DamagedText(reason));
    }
    throw SettingsWriteError(KeyFile);
}

std::vector<TFileProblem> PasswordVault::CheckKeyFile() const {
    std::vector<TFileProblem> problems;
    // What a creation killed before its link left. No password was ever sealed with such a
    // copy: the key is used only once it has its name.
    RemoveLeftovers(KeyFile, kTempMarker);
    // Runs before the checks below, so that a key it links into place is loaded and has its
    // permissions tightened in this same pass.
    SettleOldNewKey();

    const std::string folder = FolderOf(KeyFile);
    if (!MakePrivate(folder, 0700)) {
        problems.push_back({true, "The password key folder " + folder +
                                      " is open to other users, and IVOK cannot change its "
                                      "permissions."});
    }
    std::string key;
    std::string reason;
    switch (LoadKey(key, reason)) {
    case KeyState::Loaded:
        // The load only shows whether the key is usable; its bytes are not needed here.
        sodium_memzero(key.data(), key.size());
        if (!MakePrivate(KeyFile, 0600)) {
            problems.push_back({true, "The password key file " + KeyFile +
                                          " can be read by other users, and IVOK cannot change "
                                          "its permissions."});
        }
        break;
    case KeyState::Damaged:
        problems.push_back({false, DamagedText(reason)});
        break;
    case KeyState::Missing:
        break;
    }
    return problems;
}

void PasswordVault::SettleOldNewKey() const {
    const std::string leftover = KeyFile + ".new";
    struct stat st {};
    // lstat does not follow links, so a symbolic link under this name is left alone.
    if (::lstat(leftover.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return;
    }
    std::string key;
    std::string reason;
    const KeyState state = LoadKey(key, reason);
    sodium_memzero(key.data(), key.size());
    if (state == KeyState::Loaded) {
        ::unlink(leftover.c_str());
        return;
    }
    // Without a key it may be the only copy of the one every stored password was sealed with.
    // Linked, not renamed, so that a key another IVOK made meanwhile is never replaced.
    if (state == KeyState::Missing && st.st_size == crypto_secretbox_KEYBYTES &&
        ::link(leftover.c_str(), KeyFile.c_str()) == 0) {
        SyncFolderOf(KeyFile);
        ::unlink(leftover.c_str());
    }
    // Otherwise it stays: beside a damaged key it may be the good copy.
}

std::string PasswordVault::Protect(std::string_view password) const {
    if (password.empty()) {
        return {};
    }
    std::string key = LoadOrCreateKey();
    // The layout is nonce, then authentication tag, then ciphertext. A 10-byte password takes 24 +
    // 16 + 10 = 50 bytes, which is 67 base64 characters after the prefix.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   password.size());
    unsigned char* nonce = box.data();
    // A fresh random nonce for each call: one must not be used twice with the same key. The same
    // password therefore gives a different text each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                          nonce, reinterpret_cast<const unsigned char*>(key.data()));
    sodium_memzero(key.data(), key.size());
    std::string text(sodium_base64_ENCODED_LEN(box.size(), kB64), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), kB64);
    // The encoded length counts the terminating zero, which is cut off here.
    text.resize(std::char_traits<char>::length(text.c_str()));
    return std::string(kPrefix) + text;
}

std::string PasswordVault::Reveal(std::string_view stored) const {
    if (!IsProtected(stored)) {
        return std::string(stored);
    }
    const std::string_view b64 = stored.substr(kPrefix.size());
    if (b64.empty()) {
        return {};
    }
    // Decoded data is shorter than its base64 text, so the text's length is room enough.
    std::vector<unsigned char> box(b64.size());
    std::size_t len = 0;
    // With no end pointer given, the call fails unless the whole text decodes, so trailing
    // characters make the value unreadable.
    if (sodium_base642bin(box.data(), box.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                          kB64) != 0) {
        return {};
    }
    // Keeps the unsigned subtractions below from wrapping round. Exactly 40 bytes passes and
    // stands for an empty text.
    if (len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return {};
    }
    std::string key;
    std::string reason;
    if (LoadKey(key, reason) != KeyState::Loaded) {
        return {};
    }
    const std::size_t cipherLen = len - crypto_secretbox_NONCEBYTES;
    std::string plain(cipherLen - crypto_secretbox_MACBYTES, '\0');
    // The tag is checked before anything is decrypted; a different key or a changed byte gives a
    // nonzero result.
    const int rc = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char*>(plain.data()), box.data() + crypto_secretbox_NONCEBYTES,
        cipherLen, box.data(), reinterpret_cast<const unsigned char*>(key.data()));
    sodium_memzero(key.data(), key.size());
    if (rc != 0) {
        return {};
    }
    return plain;
}

} // namespace ivok
