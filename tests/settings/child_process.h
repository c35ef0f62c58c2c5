// SPDX-License-Identifier: GPL-2.0-or-later
// Checks that must run in a process of their own: as another program on the same settings file,
// under a resource limit, or as an unprivileged user (root reads every file, and CI runs as
// root). The child's failed checks are printed by the child and make it end with status 1.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ivok::test {

inline constexpr uid_t kNobody = 65534;

// Starts `body` in a child process; gives its id. Wait for it with ChildEnded().
template <typename Body> pid_t StartChild(Body body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    try {
        body();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the child ended on: " << error.what();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
}

inline ::testing::AssertionResult ChildEnded(pid_t pid) {
    if (pid < 0) {
        return ::testing::AssertionFailure() << "fork failed";
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the child " << (WIFSIGNALED(status) ? "was killed by signal " : "ended with ")
           << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
}

template <typename Body>::testing::AssertionResult InChild(Body body) {
    return ChildEnded(StartChild(body));
}

// In a child: when running as root, gives `folder` and everything in it to nobody and becomes
// nobody, so that file permissions hold as they do for a user.
inline void BecomeUnprivileged(const std::string& folder) {
    if (::geteuid() != 0) {
        return;
    }
    std::error_code ec;
    ASSERT_EQ(::lchown(folder.c_str(), kNobody, kNobody), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
    }
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    ASSERT_EQ(::setgid(kNobody), 0);
    ASSERT_EQ(::setuid(kNobody), 0);
    ASSERT_NE(::geteuid(), 0u);
}

} // namespace ivok::test
