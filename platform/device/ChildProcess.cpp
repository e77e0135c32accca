/*
 * Spawns a program and follows it through one process id, which stays positive until the child has
 * been reaped. start() sets it, poll() and kill() collect the child with waitpid and put it back
 * to -1, and wait() is a repeated poll(). Clearing it matters because the system may give a reaped
 * id to another process.
 */
#include "platform/device/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace {
// An exit with 3 gives 3; a death by SIGKILL, signal 9, gives 137.
int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 255;
}
} // namespace

ChildProcess::~ChildProcess() { kill(); }

// Ownership moves with the id: the source is left at -1, so its destructor does not kill the
// child.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // A child this handle already holds is ended first, or its id would be lost and nothing
        // could reap it.
        kill();
        pid_ = other.pid_;
        other.pid_ = -1;
    }
    return *this;
}

bool ChildProcess::start(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& outputFile, std::string& error) {
    if (running()) {
        error = "a child is already running";
        return false;
    }
    std::vector<char*> argv;
    // The pointers borrow from `args`, which outlives the spawn call; the list must end with a
    // null.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Duplicating after the open makes both streams share one file position, so errors and output
    // do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so the message uses `rc` and not errno.
    if (rc != 0) {
        error = "cannot start " + program.string() + " (" + std::strerror(rc) + ")";
        return false;
    }
    pid_ = pid;
    return true;
}

std::optional<int> ChildProcess::poll() {
    if (!running()) return std::nullopt;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    // With WNOHANG, 0 means still running. Past this point the id is cleared, so the exit code is
    // handed out once and a later poll() returns nothing.
    if (r == 0) return std::nullopt;
    pid_ = -1;
    if (r < 0) return 255; // reaped elsewhere: nothing more can be known of it
    return exitCodeOf(status);
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (!running()) return std::nullopt;
        // The poll comes before the time check, so a limit of zero still looks once.
        if (std::optional<int> code = poll()) return code;
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ChildProcess::kill() {
    if (!running()) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught or ignored, so this blocking wait is for the child's end; a signal
    // to this process only restarts it.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

std::filesystem::path ChildProcess::ownExecutable() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

} // namespace engine
