// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qelsim {

// Logins and passwords the server accepts. Logins are looked up without regard to case and
// keep the spelling they were given.
class AccountStore {
public:
    // Adds or replaces an account; false (and nothing added) when the login is not 1 to 8
    // letters and digits or the password is empty.
    bool add(std::string_view login, std::string_view password);

    // Reads an accounts file: one "LOGIN PASSWORD" per line (the password is the rest of the
    // line), blank lines and lines starting with '#' skipped. On a bad line or an unreadable
    // file, returns false with a message in error and adds nothing from that file.
    bool loadFile(const std::string& path, std::string& error);

    // "LOGIN:PASSWORD", as given on the command line.
    bool addPair(std::string_view pair);

    bool has(std::string_view login) const;
    // The login as the account spells it (only valid when has() is true).
    std::string spelling(std::string_view login) const;
    bool check(std::string_view login, std::string_view password) const;
    bool empty() const { return accounts_.empty(); }
    std::vector<std::string> logins() const;

private:
    struct Account {
        std::string login;
        std::string password;
    };
    static std::string key(std::string_view login);
    std::map<std::string, Account> accounts_;
};

} // namespace qelsim
