#include "tests/render/XvfbSession.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine::test {

namespace {

std::string findXvfb() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string path = std::string(dir) + "/Xvfb";
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

bool displayInUse(int n) {
    return std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
           std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n));
}

} // namespace

XvfbSession::XvfbSession() {
    const std::string xvfb = findXvfb();
    if (xvfb.empty()) {
        reason_ = "Xvfb is not installed (apt-get install xvfb xauth): GL window tests skipped";
        return;
    }
    if (const char* old = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = old;
    }
    for (int n = 90 + static_cast<int>(getpid() % 100); n < 400; ++n) {
        if (displayInUse(n)) continue;
        const std::string display = ":" + std::to_string(n);
        const pid_t pid = fork();
        if (pid == 0) {
            execl(xvfb.c_str(), "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // Ready once its socket exists; a server that died lost a race for the number: try the next.
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                pid_ = pid;
                setenv("DISPLAY", display.c_str(), 1);
                return;
            }
        }
        if (pid_ < 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    reason_ = "Xvfb would not start on any display number: GL window tests skipped";
}

XvfbSession::~XvfbSession() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (hadDisplay_) setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else unsetenv("DISPLAY");
}

} // namespace engine::test
