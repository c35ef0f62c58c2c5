// SPDX-License-Identifier: GPL-2.0-or-later
// Which pointer menu was opened last, and for whom. While one is open the text window neither
// follows the end nor takes the focus; the main window's menus are its only writers.
#pragma once

#include <string>
#include <utility>

namespace ivok {

enum TPointerMenu : int {
    pmNone = 0,
    pmUserFromText = 1,
    pmText = 2,
    pmUserFromList = 3,
};

class TPointerMenuState {
public:
    TPointerMenu Which() const { return Menu; }
    // The login the last user menu was opened for.
    const std::string& Target() const { return Login; }

    // The user menu, opened from the text window (pmUserFromText) or the users list.
    void OpenOnUser(TPointerMenu from, std::string login) {
        Menu = from;
        Login = std::move(login);
    }
    // The text window's menu (copy, open the address).
    void OpenOnText() { Menu = pmText; }
    // The menu went away, with or without a command; the target stays for the command chosen.
    void Close() { Menu = pmNone; }

private:
    TPointerMenu Menu = pmNone;
    std::string Login;
};

} // namespace ivok
