#pragma once
// Reads and checks a level file (format in content/levels/README.md). Every
// fault is one message naming the file, the JSON path and what was expected;
// a bad track piece, prop or checkpoint is left out with its message, and a
// file without a usable start, finish, track or 3-star time is refused.
#include "content/levels/LevelData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

struct LevelReadResult {
    std::optional<LevelData> level;      // empty when the file cannot work
    std::vector<std::string> messages;   // every fault, in file order
};

class LevelFile {
public:
    /// Checks a level given as JSON text; `file` names it in messages.
    static LevelReadResult read(const std::string& text, const std::string& file);
    /// Reads a level file from disk.
    static LevelReadResult readFile(const std::filesystem::path& file);
    /// The sky names a level may ask for.
    static const std::vector<std::string>& skyNames();
};

} // namespace content
