#pragma once
// The game's level files: where they are, the resource loader that turns
// "Level/Level" + N into LevelN's template, and the per-level values the
// gameplay scene needs before the level is made (sky, water, 3-star time).
// The prop gallery (Gallery.json) is no level of the row: a run asks for it
// (--gallery) and rides it in the place of one level.
#include "content/levels/LevelData.h"
#include "platform/core/Resources.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

class LevelLibrary {
public:
    /// The folder the game reads its levels from: content/levels of this build, unless
    /// readLevelsFrom named another.
    static std::filesystem::path shippedFolder();
    /// From now on the levels are read from `folder` (empty: this build's again); levels read
    /// before are forgotten. Lets a run (a test's) play a copy of the levels without touching them.
    static void readLevelsFrom(const std::filesystem::path& folder);
    /// Level files 1, 2, ... in a folder, up to the first missing number (read or not): one tile
    /// of the level row each.
    static int fileCount(const std::filesystem::path& folder);
    /// The file of level N in a folder.
    static std::filesystem::path fileOf(const std::filesystem::path& folder, int level);
    /// Level N from the resource path "Level/LevelN", or 0 when the path names no level.
    static int levelOfPath(const std::string& path);

    /// A resource loader for "Level/LevelN" reading a folder's files; every fault of a file is logged.
    static engine::TemplateLoader loader(const std::filesystem::path& folder);
    /// Registers the shipped folder's loader with this engine's resources.
    static void registerLoader();

    /// The checked data of level N of the shipped folder (read once, faults logged), or nullptr.
    static const LevelData* shipped(int level);
    /// Levels 1, 2, ... for as long as their files exist and read.
    static int shippedCount();
    /// target_time_for_3_stars of the shipped levels, index level - 1: one for each level file
    /// up to the first missing number, 0 for a file that does not read.
    static std::vector<float> threeStarTimes();

    /// The prop gallery's file in a folder (every prop kind along one track).
    static std::filesystem::path galleryFile(const std::filesystem::path& folder);
    /// From now on level N of the shipped folder is the gallery (0: no level is).
    static void rideGalleryAs(int level);
    /// The level the gallery stands in for, 0 when none.
    static int galleryLevel();
};

} // namespace content
