// SPDX-License-Identifier: GPL-2.0-or-later
// Whole-word matching over Windows-1252 text, as highlight words need it: "del" is never found
// inside "delete", and "t" never inside "don't". Letters of both cases compare equal unless the
// caller asks for the exact case; accented letters fold as well.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ivok {

// A letter, a digit or "_" (accented letters of Windows-1252 included).
bool IsWordByte(unsigned char c);
// The lower-case form of a Windows-1252 byte (others unchanged).
unsigned char FoldByte(unsigned char c);
std::string Folded(std::string_view text);

// Whether a word may start at `at`: the byte before is no word byte, nor an apostrophe that
// follows a letter (the "t" of "don't" is no word of its own; the "tis" of "'tis" is).
bool WordStartsAt(std::string_view text, std::size_t at);
// Whether a word may end just before `at`: the byte there is no word byte ("bob" ends in
// "bob's").
bool WordEndsAt(std::string_view text, std::size_t at);

// The first whole-word occurrence of `word` (a word or a phrase) in `text` at or after `from`,
// npos when none. With `matchCase` false both sides are folded.
std::size_t FindWholeWord(std::string_view text, std::string_view word, bool matchCase,
                          std::size_t from = 0);

} // namespace ivok
