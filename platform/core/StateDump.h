#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine {

/// The JSON state dump of a run (headless automation reads it). The core writes
/// frame, time, scene, timeScale, active and log; each subsystem adds a section.
class StateDump {
public:
    using Section = std::function<nlohmann::json()>;
    /// Adds or replaces a named section.
    static void addSection(const std::string& name, Section section);
    static void removeSection(const std::string& name);
    /// Builds the whole dump now.
    static nlohmann::json build();
    /// Writes the dump to a file; logs and returns false when it cannot.
    static bool writeTo(const std::string& path);
};

} // namespace engine
