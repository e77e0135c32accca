#pragma once
// Runs another program beside the game: started from an argument list (no
// shell, so no argument is ever read as a command), with its standard output
// and errors going to a file, and asked after each frame whether it is done.
// Nothing here waits unless asked to.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

class ChildProcess {
public:
    ChildProcess() = default;
    /// A child still running when its handle goes is killed and reaped: none outlives the game.
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Starts `program` with `args` (args[0] is the name it sees), output to `outputFile`;
    /// false with `error` set when it could not start.
    bool start(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& outputFile, std::string& error);
    /// True between a successful start() and the moment its end was seen.
    bool running() const { return pid_ > 0; }
    /// Its exit code once it has ended (a kill by signal N reads 128 + N); nothing while it runs. Never waits.
    std::optional<int> poll();
    /// Waits for the end, at most `limit`; the exit code, or nothing when it still runs then.
    std::optional<int> wait(std::chrono::milliseconds limit);
    /// Kills it at once (SIGKILL) and reaps it.
    void kill();
    /// The process id while it runs (tests).
    pid_t pid() const { return pid_; }

    /// This program's own executable, for starting a copy of it.
    static std::filesystem::path ownExecutable();

private:
    pid_t pid_ = -1;
};

} // namespace engine
