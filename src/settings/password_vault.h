// SPDX-License-Identifier: GPL-2.0-or-later
// Session passwords at rest: sealed with libsodium's secretbox under a key that lives outside
// the settings file, in the user's configuration folder. A key file that exists is never
// replaced nor deleted: every password sealed with it depends on it.
#pragma once

#include "settings_error.h"

#include <string>
#include <string_view>
#include <vector>

namespace ivok {

class PasswordVault {
public:
    // The key file: $XDG_CONFIG_HOME/ivok/secret.key, else ~/.config/ivok/secret.key.
    PasswordVault();
    explicit PasswordVault(std::string keyPath);

    const std::string& KeyPath() const { return KeyFile; }

    // What the settings file stores. An empty password is stored empty. Creates the key file
    // (mode 0600) when none exists; throws SettingsWriteError when it cannot, and KeyFileError
    // when the key file exists but cannot be used.
    std::string Protect(std::string_view password) const;
    // The plain password. A clear-text value is taken as it is; a protected value that cannot
    // be opened (key missing, changed or damaged, value damaged) gives the empty password.
    std::string Reveal(std::string_view stored) const;

    // Looks at the key file and its folder once, at start: tightens them to 0600 and 0700 when
    // others could read them and they are ours, and removes what an interrupted creation of the
    // key left behind. Gives what the user must be told: a key file that cannot be used (an
    // error), a folder or file open to others that cannot be tightened (a warning).
    std::vector<TFileProblem> CheckKeyFile() const;

    static bool IsProtected(std::string_view stored);
    static std::string DefaultKeyPath();

private:
    enum class KeyState { Loaded, Missing, Damaged };
    KeyState LoadKey(std::string& key, std::string& reason) const;
    std::string LoadOrCreateKey() const;
    std::string DamagedText(const std::string& reason) const;
    // "secret.key.new", which an older way of making the key left when it was cut short: put
    // in place when there is no key, removed only beside a key that is whole.
    void SettleOldNewKey() const;

    std::string KeyFile;
};

} // namespace ivok
