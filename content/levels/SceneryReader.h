#pragma once
// Reads the parts of a level file that only change how it looks: "title",
// "scenery" (the backdrop pieces) and "light" (sun, ambient, fog). A bad
// piece is left out with its message; nothing here can refuse a level.
#include "content/levels/LevelData.h"

#include <nlohmann/json.hpp>

namespace content {

class DataReader;

class SceneryReader {
public:
    /// Fills the level's title, scenery and atmosphere from the file's root object.
    static void read(DataReader& reader, const nlohmann::json& root, LevelData& level);

    static constexpr size_t kMaxPieces = 64;  // a backdrop of more pieces is a mistake (and a slow load)
    static constexpr int kMaxCount = 400;     // objects per piece
};

} // namespace content
