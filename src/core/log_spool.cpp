// SPDX-License-Identifier: GPL-2.0-or-later
#include "log_spool.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ivok {

namespace {

// Keeps a growing text as two joined parts: the first FileBytes bytes in a locked file, the rest
// in Tail. Append adds to Tail, and Spill moves the whole of it to the file once it passes the
// bound. Offsets such as KeptBytes count through both parts as one text, which is how Keep marks a
// point, ForgetUnkept cuts back to it and ReadFrom starts anywhere. When the file cannot be made
// or written, Tail simply goes on growing.
constexpr std::string_view kSpoolPrefix = "log-spool-";
constexpr int kCreateAttempts = 4;

// Device and inode tell whether the name still leads to the open file; false too when the name is
// gone. lstat makes a symbolic link count as itself, not as the file behind it.
bool SameFile(int fd, const std::filesystem::path& path) {
    struct stat byHandle {};
    struct stat byName {};
    return fstat(fd, &byHandle) == 0 && lstat(path.c_str(), &byName) == 0 &&
           byHandle.st_dev == byName.st_dev && byHandle.st_ino == byName.st_ino;
}

// Writes at a given offset, so the descriptor's own position plays no part. On failure some bytes
// may already be in the file; Spill then leaves FileBytes where it was, so they do not count.
bool WriteAllAt(int fd, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

} // namespace

std::filesystem::path LogSpoolFolder() {
    // A relative XDG_CACHE_HOME is not a valid setting and is ignored.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/') {
        return std::filesystem::path(cache) / "ivok";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".cache" / "ivok";
    }
    return {};
}

bool IsLogSpoolName(const std::string& fileName) {
    return fileName.starts_with(kSpoolPrefix) && fileName.size() > kSpoolPrefix.size();
}

void RemoveLeftoverLogSpools(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return;
    }
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!IsLogSpoolName(entry.path().filename().string())) {
            continue;
        }
        // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from waiting on a
        // named pipe that has a spool's name.
        const int fd = open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        // A running client holds its spool's lock: only a file nobody holds is a leftover.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            unlink(entry.path().c_str());
        }
        // Closing also gives up the lock, if it was taken.
        close(fd);
    }
}

TLogSpool::TLogSpool(std::filesystem::path folder, std::size_t memoryBound)
    : Folder(std::move(folder)), Bound(memoryBound) {}

TLogSpool::~TLogSpool() {
    if (Fd >= 0) {
        // Unlinked while the lock is still held, so a cleaning start elsewhere cannot take the
        // file for a leftover in between.
        unlink(Path.c_str());
        close(Fd);
    }
}

void TLogSpool::Append(std::string_view line) {
    Tail += line;
    Tail += "\r\n";
    ++Lines;
    // The bound is checked after the line is in, so Tail can pass it by one line; exactly Bound
    // bytes still stay in memory.
    if (Tail.size() > Bound) {
        Spill();
    }
}

void TLogSpool::Keep() {
    // A position in the whole text: 70000 bytes in the file and 500 in Tail give 70500.
    KeptBytes = FileBytes + Tail.size();
    KeptLines = Lines;
}

void TLogSpool::ForgetUnkept() {
    // Kept at 70500 with 70000 in the file, Tail is cut to its first 500 bytes. If a spill has
    // since brought the file to 140000, the mark lies inside the file: Tail goes and FileBytes
    // drops back to 70500.
    if (KeptBytes >= FileBytes) {
        Tail.resize(static_cast<std::size_t>(KeptBytes - FileBytes));
    } else {
        Tail.clear();
        FileBytes = KeptBytes;
        if (ftruncate(Fd, static_cast<off_t>(FileBytes)) != 0) {
            // Nothing lost: writes go at FileBytes and reads stop there.
        }
    }
    Lines = KeptLines;
}

bool TLogSpool::OpenFile() {
    if (Folder.empty()) {
        return false;
    }
    std::error_code error;
    // True only when the folder was newly made, so one that already exists keeps its permissions.
    if (std::filesystem::create_directories(Folder, error)) {
        std::filesystem::permissions(Folder, std::filesystem::perms::owner_all, error);
    }
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        // mkostemp writes the chosen letters over the X's, so afterwards `name` is the real path.
        std::string name = (Folder / kSpoolPrefix).string() + "XXXXXX";
        const int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        // A start that cleans leftovers may have taken the file before it was locked.
        if (fchmod(fd, S_IRUSR | S_IWUSR) == 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            SameFile(fd, name)) {
            Fd = fd;
            Path = name;
            return true;
        }
        // Removed only while the name still leads to this file; otherwise it may by now belong to
        // another run.
        if (SameFile(fd, name)) {
            unlink(name.c_str());
        }
        close(fd);
    }
    return false;
}

void TLogSpool::Spill() {
    // A failure is final: a file written earlier keeps its FileBytes, and newer text follows it
    // from Tail.
    if (FileFailed) {
        return;
    }
    if (Fd < 0 && !OpenFile()) {
        FileFailed = true;
        return;
    }
    if (!WriteAllAt(Fd, Tail, FileBytes)) {
        // The text stays in memory: the log loses nothing, only the bound is given up.
        FileFailed = true;
        return;
    }
    FileBytes += Tail.size();
    Tail.clear();
}

void TLogSpool::ReadBack(const std::function<void(std::string_view)>& piece) const {
    ReadFrom(0, piece);
}

void TLogSpool::ReadFrom(std::uint64_t offset,
                         const std::function<void(std::string_view)>& piece) const {
    if (Fd >= 0 && offset < FileBytes) {
        std::string buffer(kMemoryBound, '\0');
        while (offset < FileBytes) {
            const std::size_t want = static_cast<std::size_t>(
                std::min<std::uint64_t>(buffer.size(), FileBytes - offset));
            const ssize_t n = pread(Fd, buffer.data(), want, static_cast<off_t>(offset));
            if (n <= 0) {
                break;
            }
            piece(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            offset += static_cast<std::uint64_t>(n);
        }
    }
    // After the file loop the offset has reached FileBytes, so Tail is handed over from its start.
    // An offset of 70500 with 70000 in the file skips the loop and the first 500 bytes of Tail.
    const std::size_t inTail =
        offset > FileBytes ? static_cast<std::size_t>(offset - FileBytes) : std::size_t{0};
    if (inTail < Tail.size()) {
        piece(std::string_view(Tail).substr(inTail));
    }
}

std::vector<std::string> TLogSpool::LinesFrom(std::uint64_t offset) const {
    std::string text;
    // Pieces are cut by buffer size, even between CR and LF, so they are joined before the text is
    // split into lines.
    ReadFrom(offset, [&text](std::string_view piece) { text += piece; });
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // A line never holds a line feed: it was cut at one.
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

} // namespace ivok
