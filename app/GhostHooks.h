#pragma once
// Joins the ghost to the rides the game keeps. The ghost (game/ghost) asks for
// the player's best ride of a level and bike, and for the poses of a shipped
// ride it has none of; the best-ride store and the ride check (game/replay)
// answer. Neither half knows the other: only the app knows both.
#include <chrono>
#include <filesystem>

namespace flipline {

class GhostHooks {
public:
    /// A shipped ride's poses are made by one ride check; one that takes longer is given up.
    static constexpr std::chrono::minutes kPoseLimit{3};

    /// Fills both hooks for a player's run whose data folder is `dataDir`.
    static void install(const std::filesystem::path& dataDir);
    /// Empties them: the run ends, and a later run in this process (a tool's) gets none.
    static void remove();
};

} // namespace flipline
