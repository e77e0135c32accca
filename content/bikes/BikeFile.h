#pragma once
// Reads and checks a bike file (format in content/bikes/README.md). Every
// tuning value is required and range-checked, since a bike missing one would
// ride wrongly rather than visibly fail; a bad drawn part is left out with its
// message. Each fault is one message naming the file, the JSON path and what
// was expected.
#include "content/bikes/BikeData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

struct BikeReadResult {
    std::optional<BikeData> bike;       // empty when the file cannot work
    std::vector<std::string> messages;
};

class BikeFile {
public:
    static BikeReadResult read(const std::string& text, const std::string& file);
    static BikeReadResult readFile(const std::filesystem::path& file);
    /// The mesh names a part may use.
    static const std::vector<std::string>& meshNames();
    /// What a part may move with: "body", the front "fork" sliders, the "swingArm".
    static const std::vector<std::string>& mounts();
    /// How wheels may be drawn: "spokes", "cast", "disc".
    static const std::vector<std::string>& wheelStyles();
    /// The engine sound's characters, as the synthesiser names them.
    static const std::vector<std::string>& timbreNames();
};

} // namespace content
