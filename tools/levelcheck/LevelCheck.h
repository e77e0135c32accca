#pragma once
// The level checker: reads every level file of a folder as the game does and
// names every fault (file, JSON path, what was expected), checks what a file
// cannot say about itself (the finish lies ahead, checkpoints in order, ground
// under the start, a ride by the bot with every bike that keeps a person's
// pace, the 3-star time by StarRule, and, from level 3 on, that a throttle-only
// ride and rides holding one lean all the way fail), and sums each level up in
// one line. With a map folder it draws each level's side view (LevelMap).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace levelcheck {

struct CheckOptions {
    std::filesystem::path levels;      // LevelN.json files
    std::filesystem::path bikes;       // BikeN.json files (how many bikes need rides)
    std::filesystem::path rides;       // recorded rides and release-hashes.txt
    bool checkRides = true;            // false: the files alone (no rides, no star rule)
    bool skill = false;                // ride throttle-only and fixed-lean rides (levels 3 on)
    std::vector<int> skillBikes;       // the bikes those rides use; empty: every bike
    int firstSkillLevel = 3;           // the first level those rides must fail
    std::optional<int> only;           // one level
    std::filesystem::path maps;        // empty: no maps
};

struct LevelReport {
    int level = 0;                     // 0: faults of the whole set
    std::string summary;               // one line
    std::vector<std::string> faults;   // each "FILE: PATH: expected ..."
};

class LevelCheck {
public:
    static std::vector<LevelReport> run(const CheckOptions& options);
    /// Writes the 3-star time the rule gives into each level file that disagrees (only that entry
    /// changes); one line per file changed, or per level whose rides are missing.
    static std::vector<std::string> setStarTimes(const CheckOptions& options);
    /// The levels a folder holds: 1, 2, ... up to the first missing number.
    static int levelCount(const std::filesystem::path& folder);
};

} // namespace levelcheck
