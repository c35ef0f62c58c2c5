// SPDX-License-Identifier: GPL-2.0-or-later
#include "temp_files.h"

#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ivok {

namespace {

// Supports replacing a file by way of a temporary one in the same folder. CreateTempBeside and
// RemoveLeftovers agree on the name pattern through this length, and on ownership through the
// flock that the first takes and the second tests. FollowLinks finds the real file behind a link,
// and the two sync functions flush the data and the folder entry.
constexpr std::size_t kRandomChars = 6;

// "/a" gives "/", where the plain substr would give an empty string; a bare name gives ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// With the prefix "a.tmp" just names of 11 characters pass, so "a.tmp.bak" stays.
bool IsLeftoverName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kRandomChars || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    for (char c : name.substr(prefix.size())) {
        if (!IsAlnum(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

int CreateTempBeside(const std::string& target, std::string_view marker, std::string& tempPath) {
    tempPath = target;
    // mkostemp needs the six trailing X's and overwrites them in place, so tempPath then holds the
    // real name.
    tempPath.append(marker).append(kRandomChars, 'X');
    const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    // A fresh file nobody else can hold yet: the lock is always granted.
    ::flock(fd, LOCK_EX | LOCK_NB);
    // The lock lives as long as this open file, so closing the descriptor gives it up.
    return fd;
}

void RemoveLeftovers(const std::string& target, std::string_view marker, int minAgeSeconds) {
    const std::time_t now = std::time(nullptr);
    const std::string folder = FolderOf(target);
    const std::string prefix = NameOf(target) + std::string(marker);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsLeftoverName(entry->d_name, prefix)) {
            continue;
        }
        const std::string path = folder + "/" + entry->d_name;
        // O_NOFOLLOW makes a symbolic link fail to open, and O_NONBLOCK keeps a FIFO without a
        // writer from blocking the scan.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat st {};
        // A file still locked is being written by a running program.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= minAgeSeconds &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::closedir(dir);
}

std::string FollowLinks(const std::string& path) {
    constexpr int kMostLinks = 40; // as the system's own limit
    std::string current = path;
    for (int hops = 0; hops < kMostLinks; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        // Some file systems report size 0 for a link, hence the 4096. The extra byte reveals
        // truncation: a reported size of 10 gives 11 bytes, and a result of 11 may be cut short.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) {
            return current;
        }
        link.resize(static_cast<std::size_t>(n));
        // A relative link counts from the folder of the link itself: "/etc/a" pointing to "b/c"
        // becomes "/etc/b/c".
        current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
    }
    return path;
}

bool SyncFile(int fd) {
#ifdef IVOK_FUZZ_NO_SYNC
    (void)fd;
    // Reports success without touching the disk in this build.
    return true;
#else
    return ::fsync(fd) == 0;
#endif
}

void SyncFolderOf(const std::string& path) {
#ifdef IVOK_FUZZ_NO_SYNC
    (void)path;
#else
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
#endif
}

} // namespace ivok
