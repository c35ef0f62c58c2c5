// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qelsim {

// Turns the bytes a telnet-like client sends into lines. Telnet commands are removed (IAC IAC
// stands for one 0xFF byte), CR and NUL are dropped, LF ends a line. A line never grows beyond
// maxLineBytes: the rest of an overlong line is thrown away up to its LF, so a client cannot
// make the server hold more than that for it.
class LineAssembler {
public:
    explicit LineAssembler(std::size_t maxLineBytes) : max_(maxLineBytes) {}

    // Appends every line completed by these bytes to out.
    void feed(std::string_view bytes, std::vector<std::string>& out);

    // Bytes of the current, unfinished line.
    std::size_t pendingBytes() const { return current_.size(); }

private:
    enum class Telnet { Data, Iac, Option, Sub, SubIac };

    void take(char c);

    std::size_t max_;
    std::string current_;
    Telnet state_ = Telnet::Data;
};

} // namespace qelsim
