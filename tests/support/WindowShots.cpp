/*
 * Runs the game on files in the test's folder and turns its exit code and printed output into a
 * test verdict. A test makes a data folder and a script here, hands both to run(), then reads the
 * pictures back. The folder must outlive this object, because the destructor still searches it.
 */
#include "tests/support/WindowShots.h"

#include <cstdlib>
#include <fstream>
#include <utility>

namespace fs = std::filesystem;

namespace test_support {

WindowShots::WindowShots(fs::path folder) : folder_(std::move(folder)) {}

WindowShots::~WindowShots() {
    const char* keep = std::getenv("FLIPLINE_SHOTS");
    if (!keep) return;
    // These calls report failure through `error` instead of throwing, since an exception leaving a
    // destructor ends the program.
    std::error_code error;
    fs::create_directories(keep, error);
    for (const auto& entry : fs::recursive_directory_iterator(folder_, error)) {
        // Subfolders are flattened to bare file names, so pictures of the same name from different
        // data folders replace one another.
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), fs::path(keep) / entry.path().filename(), fs::copy_options::overwrite_existing, error);
    }
}

fs::path WindowShots::dataFolder(const std::string& name) const {
    const fs::path data = folder_ / name;
    fs::create_directories(data);
    return data;
}

fs::path WindowShots::dataFolder(const std::string& name, int width, int height) const {
    const fs::path data = dataFolder(name);
    std::ofstream(data / "window.json") << R"({"version": 1, "width": )" << width << R"(, "height": )" << height
                                        << R"(, "fullscreen": false})";
    return data;
}

fs::path WindowShots::script(const std::string& text, const std::string& name) const {
    const fs::path file = folder_ / name;
    std::ofstream(file) << text;
    return file;
}

::testing::AssertionResult WindowShots::run(const fs::path& data, const fs::path& script, const std::string& flags) const {
    const GameRun run = runGame("--data-dir " + data.string() + " --script " + script.string() + (flags.empty() ? "" : " " + flags));
    if (run.exitCode != 0) return ::testing::AssertionFailure() << "the game exited with " << run.exitCode << ":\n" << run.output;
    if (run.output.find("on x11") == std::string::npos)
        return ::testing::AssertionFailure() << "no X11 window:\n" << run.output;
    return ::testing::AssertionSuccess();
}

} // namespace test_support
