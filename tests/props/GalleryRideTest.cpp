// The prop gallery (content/levels/Gallery.json): it places every prop kind and
// reads clean, and its recorded ride on bike 0, replayed headless by the game,
// reaches the finish past the checkpoint without a crash.
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLibrary.h"
#include "content/props/PropKinds.h"
#include "tests/support/GameProcess.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The path comes from a build-time definition, so the tests find the content from any working
// directory.
const fs::path kContent = fs::path(FLIPLINE_SOURCE_DIR) / "content";

TEST(GalleryRideTest, TheGalleryPlacesEveryKindAndReadsClean) {
    const content::LevelReadResult result =
        content::LevelFile::readFile(content::LevelLibrary::galleryFile(content::LevelLibrary::shippedFolder()));
    // An assertion rather than an expectation, because the loop below dereferences the level.
    ASSERT_TRUE(result.level);
    EXPECT_TRUE(result.messages.empty()) << ::testing::PrintToString(result.messages);
    std::set<std::string> placed;
    for (const content::PropPlacement& p : result.level->props) placed.insert(p.kind);
    // Going through the known kinds, not the placed ones, makes a newly added kind fail here until
    // the gallery places it.
    for (const std::string& kind : content::PropKinds::names()) {
        if (kind == "box" || kind == "ramp") continue; // track kinds: the levels show them
        EXPECT_TRUE(placed.count(kind)) << "the gallery has no " << kind;
    }
    // Looks for the file one past the shipped row: with 10 shipped levels, Level11.json must not
    // exist.
    EXPECT_FALSE(fs::exists(kContent / "levels" / ("Level" + std::to_string(content::LevelLibrary::shippedCount() + 1) + ".json")))
        << "the gallery is no level of the row";
}

TEST(GalleryRideTest, TheRecordedRideReachesTheFinishPastTheCheckpoint) {
    // The process id keeps test processes running side by side out of each other's folder;
    // clearing it first drops leftovers from an earlier process with the same id.
    const fs::path dir = fs::temp_directory_path() / ("flipline-gallery-ride-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path out = dir / "end.json";
    const auto run = test_support::runGame("--headless --data-dir " + (dir / "data").string() + " --replay " +
                                           (kContent / "rides" / "gallery.rec").string() + " --dump-state " + out.string());
    // Checked before the dump is opened, so a failed run shows the game's output instead of a
    // parse error.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json dump = nlohmann::json::parse(std::ifstream(out));
    fs::remove_all(dir);
    const nlohmann::json level = nlohmann::json::parse(std::ifstream(kContent / "levels" / "Gallery.json"));
    const nlohmann::json& ride = dump["ride"];
    EXPECT_TRUE(ride["isCompleted"].get<bool>()) << "the ride ended where it should have finished";
    EXPECT_FALSE(ride["bike"]["crashed"].get<bool>());
    // The bike may roll on past the finish, so its x only has to reach it. The checkpoint's x is
    // compared exactly, as the ride should hold the very value from the level file.
    EXPECT_GE(ride["bike"]["position"][0].get<float>(), level["finish"]["position"][0].get<float>());
    EXPECT_EQ(ride["lastPointPosition"][0].get<float>(), level["checkpoints"].back()["position"][0].get<float>());

}

} // namespace
