// SPDX-License-Identifier: GPL-2.0-or-later
#include "accounts.h"

#include "wire_format.h"

#include <fstream>

namespace qelsim {

// Keeps the accounts in a map under an upper-cased login, so bob and BOB reach the same entry
// while the entry holds the login as typed. Entries are written in add alone; loadFile and addPair
// only cut their text into login and password and hand it over. Lookups build the same key first,
// and only ASCII letters are folded.
std::string AccountStore::key(std::string_view login) {
    std::string k(login);
    for (char& c : k) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return k;
}

bool AccountStore::add(std::string_view login, std::string_view password) {
    if (!isValidName(login) || password.empty()) {
        return false;
    }
    // A repeated login replaces the entry, spelling included: adding bob after Bob leaves one
    // account, spelled bob.
    accounts_[key(login)] = Account{std::string(login), std::string(password)};
    return true;
}

bool AccountStore::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read accounts file " + path;
        return false;
    }
    // Pairs wait here until the last line has parsed, so an error further down leaves accounts_ as
    // it was.
    std::vector<std::pair<std::string, std::string>> found;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        while (!line.empty() &&
               (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        // For "bob  my pass", start is 0, loginEnd 3 and passStart 5, so the password is "my pass"
        // with its inner blank.
        const auto loginEnd = line.find_first_of(" \t", start);
        const auto passStart = loginEnd == std::string::npos
                                   ? std::string::npos
                                   : line.find_first_not_of(" \t", loginEnd);
        const std::string login = line.substr(start, loginEnd - start);
        if (passStart == std::string::npos || !isValidName(login)) {
            error = path + ":" + std::to_string(number) +
                    ": expected LOGIN PASSWORD (login of 1 to 8 letters and digits)";
            return false;
        }
        found.emplace_back(login, line.substr(passStart));
    }
    // Each pair already meets both conditions of add, so its result is not needed; for a login
    // listed twice the later line wins.
    for (const auto& [login, password] : found) {
        add(login, password);
    }
    return true;
}

bool AccountStore::addPair(std::string_view pair) {
    const auto colon = pair.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    // Only the first colon separates: bob:a:b gives the password a:b.
    return add(pair.substr(0, colon), pair.substr(colon + 1));
}

bool AccountStore::has(std::string_view login) const {
    return accounts_.count(key(login)) != 0;
}

std::string AccountStore::spelling(std::string_view login) const {
    const auto it = accounts_.find(key(login));
    return it == accounts_.end() ? std::string(login) : it->second.login;
}

bool AccountStore::check(std::string_view login, std::string_view password) const {
    const auto it = accounts_.find(key(login));
    return it != accounts_.end() && it->second.password == password;
}

std::vector<std::string> AccountStore::logins() const {
    std::vector<std::string> out;
    for (const auto& [key, account] : accounts_) {
        out.push_back(account.login);
    }
    return out;
}

} // namespace qelsim
