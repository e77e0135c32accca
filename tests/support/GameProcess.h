#pragma once
// Runs the real game binary the way acceptance checks and the ride bot do, and
// collects what it printed. Header-only: test binaries add FLIPLINE_BINARY.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace test_support {

struct GameRun {
    int exitCode = -1;   // -1 when the process did not exit normally
    std::string output;  // stdout and stderr together
};

/// Runs a whole shell command line (environment assignments first, then the binary and its flags).
inline GameRun runCommand(const std::string& command) {
    GameRun result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

#ifdef FLIPLINE_BINARY
/// Runs the game binary with these flags.
inline GameRun runGame(const std::string& flags) { return runCommand(std::string(FLIPLINE_BINARY) + " " + flags); }
/// Runs the game binary with environment assignments in front ("SDL_VIDEODRIVER=offscreen").
inline GameRun runGameWithEnv(const std::string& env, const std::string& flags) {
    return runCommand(env + " " + std::string(FLIPLINE_BINARY) + " " + flags);
}
#endif

} // namespace test_support
