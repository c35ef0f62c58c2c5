// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound_commands.h"

#include <algorithm>
#include <cctype>

namespace ivok {

namespace {

// Recognises four fixed command strings and carries them out on a sound output, keeping track of
// whether a file is open. Send() parses the text into a kind and perhaps a file name, then checks
// the open state before it calls the output. Play, stop and close therefore fail until an open has
// succeeded, and close makes the next open possible. Matching ignores the case of letters but not
// spacing, so an extra blank makes a command unknown.
bool SameWords(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameWords(text.substr(0, prefix.size()), prefix);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           SameWords(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace

TMciCommand ParseMciCommand(std::string_view command) {
    constexpr std::string_view kOpen = "open ";
    constexpr std::string_view kAlias = " alias sound";
    TMciCommand parsed;
    if (SameWords(command, "play sound from 0 notify")) {
        parsed.What = TMciCommand::Kind::Play;
    } else if (SameWords(command, "stop sound")) {
        parsed.What = TMciCommand::Kind::Stop;
    } else if (SameWords(command, "close sound")) {
        parsed.What = TMciCommand::Kind::Close;
    } else if (command.size() > kOpen.size() + kAlias.size() && StartsWith(command, kOpen) &&
               EndsWith(command, kAlias)) {
        parsed.What = TMciCommand::Kind::Open;
        parsed.File = std::string(
            command.substr(kOpen.size(), command.size() - kOpen.size() - kAlias.size()));
    }
    return parsed;
}

bool TSoundCommands::Send(std::string_view command) {
    const TMciCommand parsed = ParseMciCommand(command);
    switch (parsed.What) {
    case TMciCommand::Kind::Open:
        // The alias is taken while open: a second open fails and the first file stays.
        if (Open || !Output.Load(parsed.File)) {
            return false;
        }
        // Set only once Load has succeeded, so after a failed open the alias stays free and a play
        // still returns false.
        Open = true;
        File = parsed.File;
        return true;
    case TMciCommand::Kind::Play:
        if (!Open) {
            return false;
        }
        Output.PlayFromStart();
        return true;
    case TMciCommand::Kind::Stop:
        if (!Open) {
            return false;
        }
        Output.Stop();
        return true;
    case TMciCommand::Kind::Close:
        if (!Open) {
            return false;
        }
        // Playback ends before the file is taken away from the output.
        Output.Stop();
        Output.Unload();
        Open = false;
        File.clear();
        return true;
    case TMciCommand::Kind::Unknown:
        break;
    }
    return false;
}

} // namespace ivok
