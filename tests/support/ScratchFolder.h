#pragma once
// A folder of one test's own under the temporary folder, empty at the start and removed at the
// end: named by the process and the running test, so tests side by side never share one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace test_support {

class ScratchFolder {
public:
    /// Makes `<tmp>/flipline-<what>-<pid>-<test name>`, removing what an earlier run left there.
    explicit ScratchFolder(const std::string& what) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("flipline-" + what + "-" + std::to_string(::getpid()) + (test ? "-" + std::string(test->name()) : ""));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace test_support
