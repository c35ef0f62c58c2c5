// SPDX-License-Identifier: GPL-2.0-or-later
// The notification sound is driven by four multimedia command strings:
//   "open <file> alias sound", "play sound from 0 notify", "stop sound", "close sound".
// The interpreter turns them into calls on a sound output; anything it does not know, or that
// the output cannot do, is ignored, as failures of these commands are.
#pragma once

#include <string>
#include <string_view>

namespace ivok {

struct TMciCommand {
    enum class Kind { Unknown, Open, Play, Stop, Close };
    Kind What = Kind::Unknown;
    std::string File; // Open: the file named between "open " and " alias sound"
    bool operator==(const TMciCommand&) const = default;
};

// Keywords are compared without regard to case; the file name is kept as given.
TMciCommand ParseMciCommand(std::string_view command);

// What plays the sound. Load returns false when the file cannot be used.
class ISoundOutput {
public:
    virtual ~ISoundOutput() = default;
    virtual bool Load(const std::string& cp1252Path) = 0;
    virtual void PlayFromStart() = 0;
    virtual void Stop() = 0;
    virtual void Unload() = 0;
};

class TSoundCommands {
public:
    explicit TSoundCommands(ISoundOutput& output) : Output(output) {}

    // Runs one command string. Returns false when the command failed (ignored by callers).
    bool Send(std::string_view command);

    // The alias "sound" is open on this file (Windows-1252), empty when closed.
    bool IsOpen() const { return Open; }
    const std::string& OpenFile() const { return File; }

private:
    ISoundOutput& Output;
    bool Open = false;
    std::string File;
};

} // namespace ivok
