// Session passwords at rest: sealed with libsodium's secretbox under a key that lives outside
// the settings file, in the user's configuration folder.
#pragma once

#include <string>
#include <string_view>

namespace ivok {

class PasswordVault {
public:
    // The key file: $XDG_CONFIG_HOME/ivok/secret.key, else ~/.config/ivok/secret.key.
    PasswordVault();
    explicit PasswordVault(std::string keyPath);

    const std::string& KeyPath() const { return KeyFile; }

    // What the settings file stores. An empty password is stored empty. Creates the key file
    // (mode 0600) when it is first needed; throws SettingsWriteError when it cannot.
    std::string Protect(std::string_view password) const;
    // The plain password. A clear-text value is taken as it is; a protected value that cannot
    // be opened (key missing or changed, value damaged) gives the empty password.
    std::string Reveal(std::string_view stored) const;

    static bool IsProtected(std::string_view stored);
    static std::string DefaultKeyPath();

private:
    bool LoadKey(std::string& key) const;
    std::string LoadOrCreateKey() const;

    std::string KeyFile;
};

} // namespace ivok
