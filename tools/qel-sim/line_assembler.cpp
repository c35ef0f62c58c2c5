// SPDX-License-Identifier: GPL-2.0-or-later
#include "line_assembler.h"

namespace qelsim {

namespace {
// Strips telnet commands from a byte stream and cuts the rest into lines, one byte at a time.
// feed() runs a state machine whose state and unfinished line outlast the call, so a command or
// line may be split across reads. Text bytes go through take(), which enforces the length limit.
constexpr unsigned char kIac = 255;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;
constexpr unsigned char kWill = 251;
constexpr unsigned char kDont = 254;
} // namespace

void LineAssembler::take(char c) {
    if (current_.size() < max_) {
        current_.push_back(c);
    }
}

void LineAssembler::feed(std::string_view bytes, std::vector<std::string>& out) {
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        switch (state_) {
        case Telnet::Data:
            if (b == kIac) {
                state_ = Telnet::Iac;
            } else if (b == '\n') {
                out.push_back(std::move(current_));
                // A moved-from string has unspecified content, so it is emptied before the next
                // line starts.
                current_.clear();
            } else if (b != '\r' && b != 0) {
                take(c);
            }
            break;
        case Telnet::Iac:
            if (b == kIac) {
                take(c);
                state_ = Telnet::Data;
            } else if (b >= kWill && b <= kDont) {
                state_ = Telnet::Option;
            } else if (b == kSb) {
                state_ = Telnet::Sub;
            } else {
                state_ = Telnet::Data;
            }
            break;
        case Telnet::Option:
            state_ = Telnet::Data;
            break;
        case Telnet::Sub:
            if (b == kIac) {
                state_ = Telnet::SubIac;
            }
            break;
        case Telnet::SubIac:
            // Only IAC SE ends a subnegotiation; in 255 255 240 the second 255 returns to Sub, so
            // 240 is skipped as data.
            state_ = b == kSe ? Telnet::Data : Telnet::Sub;
            break;
        }
    }
}

} // namespace qelsim
