// SPDX-License-Identifier: GPL-2.0-or-later
#include "log_file.h"

#include "temp_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ivok {

namespace {

// Replaces a file's content by building the new one under a temporary name and renaming it over
// the target. The constructor resolves links, picks the mode, creates the temporary file and, for
// an append, copies the old bytes in through the same Write that callers use. Commit then syncs,
// closes and renames, in that order. The first error sticks in Failure and makes later Write and
// Commit calls return false, while the destructor removes a temporary file that was not renamed.
constexpr std::string_view kTempMarker = ".saving-";
constexpr int kMaxLinkHops = 16;

// The file a path leads to, following symbolic links; the path itself when it is none.
std::string LinkTarget(std::string path) {
    // The hop limit ends a circle of links: the path reached by then is used as it is.
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            break;
        }
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        // readlink cuts a long target without an error, so a result that fills the buffer may be
        // incomplete and is not followed.
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) {
            break;
        }
        target.resize(static_cast<std::size_t>(n));
        if (target.front() != '/') {
            const std::size_t slash = path.rfind('/');
            // A relative target counts from the link's own folder: "/a/log" pointing to "b.txt"
            // leads to "/a/b.txt".
            target =
                (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
        path = std::move(target);
    }
    return path;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part of the bytes; the rest goes round again.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The mode a file made by fopen would get: what the old file had, else 0666 less the umask.
mode_t ModeFor(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        return info.st_mode & 07777;
    }
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // result is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

TFileReplacement::TFileReplacement(const std::string& path, bool append)
    : Target(LinkTarget(path)) {
    const mode_t mode = ModeFor(Target);
    int old = -1;
    if (append) {
        old = ::open(Target.c_str(), O_RDONLY | O_CLOEXEC);
        // A missing old file just means nothing to copy. With another error, going on would
        // replace a file whose bytes were not carried over.
        if (old < 0 && errno != ENOENT) {
            Fail(errno);
            return;
        }
    }
    Fd = CreateTempBeside(Target, kTempMarker, Temp);
    if (Fd < 0) {
        Fail(errno);
        Temp.clear(); // no file was made under that name
    } else if (::fchmod(Fd, mode) != 0) {
        Fail(errno);
    }
    if (old >= 0) {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(old, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                Fail(errno);
                break;
            }
            if (n == 0 || !Write(std::string_view(buffer, static_cast<std::size_t>(n)))) {
                break;
            }
        }
        ::close(old);
    }
}

TFileReplacement::~TFileReplacement() {
    if (Fd >= 0) {
        ::close(Fd);
    }
    if (!Temp.empty()) {
        ::unlink(Temp.c_str());
    }
}

void TFileReplacement::Fail(int error) {
    if (Failure == 0) {
        // A zero error becomes EIO, since a Failure of 0 means that nothing failed.
        Failure = error != 0 ? error : EIO;
    }
}

bool TFileReplacement::Write(std::string_view bytes) {
    if (Failure != 0) {
        return false;
    }
    if (!WriteAll(Fd, bytes)) {
        Fail(errno);
        return false;
    }
    return true;
}

bool TFileReplacement::Commit() {
    if (Failure != 0) {
        return false;
    }
    if (!SyncFile(Fd)) {
        Fail(errno);
        return false;
    }
    const int fd = Fd;
    // Cleared before the close, so the destructor cannot close the same number again, even when
    // this close fails.
    Fd = -1;
    if (::close(fd) != 0) {
        Fail(errno);
        return false;
    }
    if (::rename(Temp.c_str(), Target.c_str()) != 0) {
        Fail(errno);
        return false;
    }
    // The temporary name is gone after the rename; emptying it keeps the destructor from unlinking
    // it.
    Temp.clear();
    SyncFolderOf(Target);
    return true;
}

} // namespace ivok
