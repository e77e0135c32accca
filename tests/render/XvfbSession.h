#pragma once
// Starts a private Xvfb server for one test binary and points DISPLAY at it.
// Tests that need it call GTEST_SKIP() with skipReason() when it is missing.
#include <string>
#include <sys/types.h>

namespace engine::test {

class XvfbSession {
public:
    /// Starts `Xvfb -screen 0 1280x720x24` on a display number it picks itself.
    XvfbSession();
    /// Stops the server and restores DISPLAY.
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool running() const { return pid_ > 0; }
    /// Why there is no server ("Xvfb is not installed ...").
    const std::string& skipReason() const { return reason_; }

private:
    pid_t pid_ = -1;
    std::string reason_;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
};

} // namespace engine::test
