// SPDX-License-Identifier: GPL-2.0-or-later
// TLogSpool: the text that must reach the session log after it has left the text window (a
// clear-screen, or the oldest lines dropped by a full window). A small tail stays in memory;
// past that bound the text goes to a spool file in the user's cache folder, so memory stays
// flat however long the session. The log save reads it all back, in order.
//
// The file is created only when first needed, with mode 0600 and an exclusive lock held for
// its whole life; it is removed when the spool ends. A file left by a run that crashed holds no
// lock any more: RemoveLeftoverLogSpools removes it at the next start, and never touches the
// spool of a client still running.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

// $XDG_CACHE_HOME/ivok, else $HOME/.cache/ivok; empty when neither is set.
std::filesystem::path LogSpoolFolder();
// True for the name of a spool file.
bool IsLogSpoolName(const std::string& fileName);
// Removes every spool file in `folder` that no running client holds.
void RemoveLeftoverLogSpools(const std::filesystem::path& folder);

class TLogSpool {
public:
    // What stays in memory before the text goes to the file.
    static constexpr std::size_t kMemoryBound = 64 * 1024;

    explicit TLogSpool(std::filesystem::path folder = LogSpoolFolder(),
                       std::size_t memoryBound = kMemoryBound);
    ~TLogSpool();
    TLogSpool(const TLogSpool&) = delete;
    TLogSpool& operator=(const TLogSpool&) = delete;

    // Adds one line; in the log it ends with CR LF.
    void Append(std::string_view line);
    // Everything added so far stays for the rest of the run.
    void Keep();
    // Forgets the lines added since the last Keep: the window they came from was emptied
    // without being saved to the log.
    void ForgetUnkept();

    std::size_t LineCount() const { return Lines; }
    bool Empty() const { return Lines == 0; }
    // Hands over every line, each followed by CR LF, oldest first, in pieces of any size.
    void ReadBack(const std::function<void(std::string_view)>& piece) const;
    // Every line, oldest first.
    std::vector<std::string> AllLines() const { return LinesFrom(0); }
    // The lines added since the last Keep, oldest first.
    std::vector<std::string> UnkeptLines() const { return LinesFrom(KeptBytes); }
    // The spool file; empty until the text first passes the memory bound.
    const std::filesystem::path& FilePath() const { return Path; }

private:
    bool OpenFile();
    void Spill();
    // Hands over the text from `offset` on, in pieces.
    void ReadFrom(std::uint64_t offset, const std::function<void(std::string_view)>& piece) const;
    std::vector<std::string> LinesFrom(std::uint64_t offset) const;

    std::filesystem::path Folder;
    std::size_t Bound;
    std::string Tail; // the newest text, not in the file yet
    std::filesystem::path Path;
    int Fd = -1;
    bool FileFailed = false; // no file could be made or written: everything stays in memory
    std::uint64_t FileBytes = 0;
    std::uint64_t KeptBytes = 0;
    std::size_t Lines = 0;
    std::size_t KeptLines = 0;
};

} // namespace ivok
