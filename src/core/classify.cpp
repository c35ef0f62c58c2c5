// SPDX-License-Identifier: GPL-2.0-or-later
#include "classify.h"

#include "matchers.h"

#include <array>

namespace ivok {

namespace {

// Sorts one received line into a text category and picks out the names it reveals. ClassifyLine
// drops a leading time stamp and hands lines spoken by Qel to ServerCategory, which tries the two
// tables through IsOtherLine and IsMeLine. Other bracketed speakers are told apart by the caller's
// ownLogin. A welcome line rewrites that login, so lines have to be classified in the order they
// arrive.
constexpr std::array<std::string_view, 11> kOtherPrefixes = {
    "<Qel> You tell", "<Qel> You ask",    "<Qel> You reply to", "<Qel> You send a message to",
    "<Qel> You beep", "<Qel> You invite", "<Qel> You put",      "<Qel> You force",
    "<Qel> You bump", "<Qel> You kick",   "<Qel> You kill",
};

constexpr std::array<std::string_view, 8> kMeContains = {
    "login failure",           "tells you:", "asks you:",        "replies:",
    "sends a message to you:", "beeps you",  "put you in group", "promoted you as leader of group",
};

constexpr std::array<std::string_view, 7> kMeBegins = {
    "<Qel> Last failure:",      "<Qel> Your message(s) :",     "<Qel> You have",
    "<Qel> You are invited by", "<Qel> You are bumped out by", "<Qel> You are kicked out by",
    "<Qel> You are killed by",
};

bool IsMeLine(std::string_view p) {
    // These fragments may stand anywhere in the line, so this loop has to run before the early
    // return below.
    for (std::string_view fragment : kMeContains) {
        if (Contains(p, fragment)) {
            return true;
        }
    }
    if (!BeginsWith(p, "<Qel> ")) { // every prefix below starts so
        return false;
    }
    for (std::string_view prefix : kMeBegins) {
        if (BeginsWith(p, prefix)) {
            return true;
        }
    }
    return false;
}

bool IsOtherLine(std::string_view p) {
    if (!BeginsWith(p, "<Qel> You ")) { // every prefix below starts so
        return false;
    }
    for (std::string_view prefix : kOtherPrefixes) {
        if (BeginsWith(p, prefix)) {
            return true;
        }
    }
    return false;
}

TextCategory ServerCategory(std::string_view p) {
    TextCategory category = tcServer;
    if (BeginsWith(p, "<Qel> *")) {
        category = tcEmote;
    } else if (IsOtherLine(p)) {
        category = tcOther;
    } else if (IsMeLine(p)) {
        category = tcMe;
    }
    // Tested last because it overrides whatever matched above: an emote with this word in it ends
    // as tcServer.
    if (Contains(p, " leaves ")) {
        category = tcServer;
    }
    return category;
}

// Overwrites `target` with the word at `from`, cut to nine characters: `Bartholomew` is kept as
// `Bartholom`.
void Capture(std::string& target, std::string_view p, std::size_t from) {
    target.assign(WordAt(p, from).substr(0, kCapturedNameMax));
}

} // namespace

TClassified ClassifyLine(std::string_view line, std::string& ownLogin) {
    std::string_view p = line;
    if (IsTimeStamp(p)) {
        p.remove_prefix(kTimeStampLength);
    }

    TClassified result;
    TextCategory& category = result.Category;
    if (BeginsWith(p, "|")) {
        category = tcMe;
    } else if (BeginsWith(p, "<")) {
        const std::string_view afterBracket = p.substr(1);
        if (WordIs(afterBracket, "Qel")) {
            // The order matters: own talk is tested before HasWord, because `p` still includes the
            // bracketed speaker's name.
            category = ServerCategory(p);
        } else if (WordIs(afterBracket, ownLogin)) {
            category = tcMyTalk;
        } else if (HasWord(p, ownLogin)) {
            category = tcAboutMe;
        }
    }

    // Offsets are those of the server's fixed sentences: the name starts one byte after the
    // prefix (normally its blank).
    if (!BeginsWith(p, "<Qel> ")) { // every capture below starts so
        return result;
    }
    if (BeginsWith(p, "<Qel> Welcome, ")) {
        // This prefix already ends with its blank, so the name starts at its length, 15. `<Qel>
        // You tell` has 14 characters and no blank, which gives 15 as well.
        Capture(ownLogin, p, 15);
    } else if (BeginsWith(p, "<Qel> You tell")) {
        Capture(result.TellPartner.emplace(), p, 15);
    } else if (BeginsWith(p, "<Qel> You ask")) {
        Capture(result.TellPartner.emplace(), p, 14);
    } else if (BeginsWith(p, "<Qel> You reply to")) {
        Capture(result.TellPartner.emplace(), p, 19);
    }
    return result;
}

} // namespace ivok
