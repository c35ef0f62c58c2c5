// SPDX-License-Identifier: GPL-2.0-or-later
// Whether the user is away, as the server said (or as a lost connection leaves them), and
// whether the server kicked them out, with its sentence.
#pragma once

#include <string>
#include <utility>

namespace ivok {

class TPresence {
public:
    bool Away() const { return AwayMark; }
    bool Kicked() const { return KickedMark; }
    // The kick sentence as the closing message box shows it.
    const std::string& KickMessage() const { return KickText; }

    // The server said away, or the connection dropped.
    void WentAway() { AwayMark = true; }
    // The server said back, or a connection is made.
    void CameBack() { AwayMark = false; }
    void KickedOut(std::string message) {
        KickedMark = true;
        KickText = std::move(message);
    }

private:
    bool AwayMark = false;
    bool KickedMark = false;
    std::string KickText;
};

} // namespace ivok
