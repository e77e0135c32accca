#pragma once
// Root writes through permission bits, so a test of a write-protected file run
// as root (as CI does) would test nothing. This runs such a test body in a
// forked child that has dropped to an unprivileged user, as a player's game runs.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace flipline_test {

enum class ChildOutcome { Passed, Failed, NotRun };

inline constexpr uid_t kUnprivilegedId = 65534; // "nobody" on Debian
inline constexpr int kCannotDropExit = 77;

// Failed expectations recorded so far in the running test.
inline int failedParts() {
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i) failed += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

/// Gives `folder` to the unprivileged user and runs `body` in a child as that user. The child's
/// failed expectations print as usual and come back as Failed; `why` says why it could not run.
inline ChildOutcome runAsUnprivilegedUser(const std::filesystem::path& folder, const std::function<void()>& body,
                                          std::string& why) {
    if (::chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
        why = "cannot give " + folder.string() + " to uid 65534";
        return ChildOutcome::NotRun;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const int failedBefore = failedParts();
    pid_t pid = ::fork();
    if (pid < 0) {
        why = "fork failed";
        return ChildOutcome::NotRun;
    }
    if (pid == 0) {
        bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedId) == 0 &&
                       ::setuid(kUnprivilegedId) == 0 && ::geteuid() == kUnprivilegedId &&
                       ::access(folder.c_str(), R_OK | W_OK | X_OK) == 0;
        if (!dropped) ::_exit(kCannotDropExit);
        body();
        std::fflush(stdout);
        ::_exit(failedParts() > failedBefore ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ChildOutcome::Passed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropExit) {
        why = "cannot switch to uid 65534 or reach " + folder.string() + " as that user";
        return ChildOutcome::NotRun;
    }
    return ChildOutcome::Failed;
}

} // namespace flipline_test
