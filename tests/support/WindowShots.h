#pragma once
// The real game binary in a window under a private Xvfb server, for tests that screenshot it and
// read the pixels back. A test starts with
//     test_support::ScratchFolder dir("gameplay-shots");
//     test_support::WindowShots shots(dir.path());
//     if (!shots.running()) GTEST_SKIP() << shots.skipReason();
// FLIPLINE_SHOTS=folder keeps every picture of the run there for a person to look at.
// Built into test binaries that define FLIPLINE_BINARY.
#include "tests/render/XvfbSession.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace test_support {

class WindowShots {
public:
    /// Starts the server; scripts and data folders go into `folder` (the test's own, kept by the caller).
    explicit WindowShots(std::filesystem::path folder);
    /// Copies the pictures to FLIPLINE_SHOTS when it is set.
    ~WindowShots();
    WindowShots(const WindowShots&) = delete;
    WindowShots& operator=(const WindowShots&) = delete;

    bool running() const { return xvfb_.running(); }
    const std::string& skipReason() const { return xvfb_.skipReason(); }

    /// A data folder `name` in the test's folder; the window opens at the game's own size.
    std::filesystem::path dataFolder(const std::string& name) const;
    /// The same with a stored window of width x height pixels.
    std::filesystem::path dataFolder(const std::string& name, int width, int height) const;
    /// Writes a script into the test's folder and returns its path.
    std::filesystem::path script(const std::string& text, const std::string& name = "shots.txt") const;
    /// Runs the binary on `data` with `script` and any more flags. Fails, with the run's output,
    /// when it did not exit with 0 or drew into no X11 window (SDL fell back to offscreen).
    ::testing::AssertionResult run(const std::filesystem::path& data, const std::filesystem::path& script,
                                   const std::string& flags = "") const;

private:
    engine::test::XvfbSession xvfb_;
    std::filesystem::path folder_;
};

} // namespace test_support
