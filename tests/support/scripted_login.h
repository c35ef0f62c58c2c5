// SPDX-License-Identifier: GPL-2.0-or-later
// The server's side of an automatic login, as a script any server of the tests can play: the
// login and password prompts (the password prompt turns the client's echo off, the welcome turns
// it back on), the welcome followed by `AfterWelcome`, then, when a table is given, the user
// table and the boot command the client answers with.
#pragma once

#include <string>
#include <vector>

namespace ivok::test {

struct TScriptedLogin {
    std::string Login = "ann";
    std::string Password = "secret";
    std::string AfterWelcome;
    std::string WhoTable;    // empty: the script ends when the client asks for the table
    std::string BootCommand; // as the client sends it, without its line end
};

// One step: the server sends `Send`, then waits until what it received holds `Await`.
struct TScriptStep {
    std::string Send;
    std::string Await;
};

inline std::vector<TScriptStep> LoginScript(const TScriptedLogin& login) {
    std::vector<TScriptStep> steps{
        {"<Qel> Login: ", login.Login + "\r\n"},
        {"<Qel> Password:\xff\xfb\x01", login.Password + "\r\n"},
        {"\xff\xfc\x01\r\n<Qel> Welcome, " + login.Login + "!\r\n" + login.AfterWelcome,
         "who all\r\n"},
    };
    if (!login.WhoTable.empty()) {
        steps.push_back({login.WhoTable, login.BootCommand + "\r\n"});
    }
    return steps;
}

// The two prompts alone, up to the password the client answers with.
inline std::vector<TScriptStep> LoginPrompts(const TScriptedLogin& login) {
    std::vector<TScriptStep> steps = LoginScript(login);
    steps.resize(2);
    return steps;
}

} // namespace ivok::test
