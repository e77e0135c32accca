// The window's remembered size and fullscreen state: what a file gives, what a bad one costs.
#include "platform/core/Log.h"
#include "platform/render/WindowSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Log;
using engine::WindowSettings;

namespace {

// Writes small JSON files into a folder of its own and checks what WindowSettings::load makes of
// them, then that save writes a file which load reads back. A rejected file and a harmless one can
// both yield the defaults, so the tests also count the warnings in the log. That count covers
// everything since the last Log::clear, which therefore has to come before the load under test.
class WindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // The process id keeps test processes that run side by side apart, and remove_all clears
        // what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("flipline-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / WindowSettings::kFileName;
    }
    void TearDown() override { fs::remove_all(dir); }
    size_t warnings() const {
        size_t n = 0;
        // starts_with gives a bool, which adds 1 for a warning line and 0 for others.
        for (const std::string& line : Log::recent()) n += line.starts_with("[warn]");
        return n;
    }
    fs::path dir;
    fs::path file;
    const WindowSettings defaults{1280, 720, false};
};

TEST_F(WindowSettingsTest, AGoodFileGivesItsValuesABadOneTheDefaultsAndOneMessage) {
    struct Case {
        std::string text;
        WindowSettings expected;
        std::string fault; // "" when the file is good
    };
    // A missing field takes its own default, so width 2400 alone gives 2400x720. One bad field
    // rejects the whole file: with "fullscreen": "yes" the valid width 1024 is dropped too and the
    // result is 1280x720. 1e9 is whole but above 16384, and 1024.5 is within range but not whole.
    const Case cases[] = {
        {R"({"version": 1, "width": 1024, "height": 768, "fullscreen": true})", {1024, 768, true}, ""},
        {R"({"version": 1, "width": 2400})", {2400, 720, false}, ""},
        {R"({"version": 1, "fullscreen": false, "future": "ignored"})", defaults, ""},
        {"", defaults, "is not valid JSON"},
        {R"({"version": 1, "width": 1024,)", defaults, "is not valid JSON"},
        {R"([1024, 768])", defaults, "must hold a JSON object"},
        {R"({"width": 1024, "height": 768})", defaults, "needs \"version\": 1"},
        {R"({"version": 2, "width": 1024})", defaults, "needs \"version\": 1"},
        {R"({"version": 1, "width": "wide"})", defaults, "field 'width' must be a whole number of pixels from 320 to 16384"},
        {R"({"version": 1, "height": 100})", defaults, "field 'height' must be a whole number"},
        {R"({"version": 1, "width": 1e9})", defaults, "field 'width' must be a whole number"},
        {R"({"version": 1, "width": 1024.5})", defaults, "field 'width' must be a whole number"},
        {R"({"version": 1, "width": 1024, "fullscreen": "yes"})", defaults, "field 'fullscreen' must be true or false"},
    };
    for (const Case& c : cases) {
        Log::clear();
        // The temporary stream closes at the end of this statement, so load finds the complete
        // text on disk.
        std::ofstream(file, std::ios::trunc) << c.text;
        EXPECT_EQ(WindowSettings::load(file, defaults), c.expected) << c.text;
        if (c.fault.empty()) {
            EXPECT_EQ(warnings(), 0u) << c.text;
            continue;
        }
        EXPECT_EQ(warnings(), 1u) << c.text;
        EXPECT_TRUE(Log::contains(file.string() + "' " + c.fault)) << c.text << " -> " << testing::PrintToString(Log::recent());
    }
}

TEST_F(WindowSettingsTest, AMissingFileIsTheDefaultsWithoutAWord) {
    EXPECT_EQ(WindowSettings::load(file, defaults), defaults);
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(WindowSettingsTest, SavedSettingsReadBackAndAFolderThatIsAFileFailsWithAMessage) {
    const WindowSettings chosen{2400, 1080, true};
    ASSERT_TRUE(chosen.save(file));
    EXPECT_EQ(WindowSettings::load(file, defaults), chosen);
    EXPECT_FALSE(fs::exists(dir / "window.json.new")) << "nothing left beside it";

    // A path below a regular file cannot be created whatever the user's permissions, so the save
    // fails even when the tests run as root.
    std::ofstream(dir / "plain") << "x";
    EXPECT_FALSE(chosen.save(dir / "plain" / WindowSettings::kFileName));
    // The log was last cleared in SetUp, so this also shows that the successful save and load
    // above gave no warning.
    EXPECT_EQ(warnings(), 1u);
    EXPECT_TRUE(Log::contains("not written"));
    EXPECT_EQ(WindowSettings::load(file, defaults), chosen) << "the earlier file is untouched";
}

} // namespace
