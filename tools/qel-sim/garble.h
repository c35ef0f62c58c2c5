// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qelsim {

// How one user's talk reaches a listener who chose "chcrypt LOGIN N" for that user.
enum class Garble {
    Normal = 0,   // as typed
    None = -1,    // not shown at all
    Sleep = -2,   // every word snores
    Crazy = -3,   // letters alternate between upper and lower case
    Shuffle = -4, // the inner letters of each word are reversed
    Vowel = -5,   // vowels are left out
    Gag = -6,     // muffled through a gag
};

// The mode for the number a client sends (0 to -6), or nothing when it is out of range.
std::optional<Garble> garbleFromNumber(std::string_view number);

// The mode's name, as the server reports it ("normal", "none", "sleep", ...).
std::string garbleName(Garble mode);

// The text as the listener sees it; empty for None.
std::string garbleText(std::string_view text, Garble mode);

} // namespace qelsim
