#include "tests/render/XvfbSession.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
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
    // -displayfd lets the server pick a free display number itself and report it once it is
    // ready: tests running side by side cannot race for the same number.
    int fds[2];
    if (pipe(fds) != 0) {
        reason_ = "cannot make a pipe for Xvfb: GL window tests skipped";
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The server goes when the test process goes, even if the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {  // keep its chatter out of the test's output and pipes
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        // -noreset: by default the server resets when its last client leaves, and a window
        // reopened in that moment finds no server (SDL then falls back to offscreen).
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
              "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        reason_ = "Xvfb did not start: GL window tests skipped";
        return;
    }
    pid_ = pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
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
