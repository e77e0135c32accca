#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine {

class GameObject;

/// The JSON state dump of a run (headless automation reads it). The core writes
/// frame, time, scene, timeScale, active, objects, log and hash; each subsystem adds a section.
class StateDump {
public:
    /// The parts of the dump that are the game's state, and so go into its hash: the same
    /// inputs give the same values in a window and headless. The log, device, audio and
    /// analytics sections differ between such runs by design and stay out.
    static constexpr const char* kHashedSections[] = {"scene", "ride", "statics", "prefs", "texts"};

    using Section = std::function<nlohmann::json()>;
    /// Adds or replaces a named section.
    static void addSection(const std::string& name, Section section);
    static void removeSection(const std::string& name);
    /// One section as it is now (null when none of that name is registered).
    static nlohmann::json section(const std::string& name);
    /// Builds the whole dump now, its "hash" included.
    static nlohmann::json build();
    /// The hash of a dump's hashed sections: 16 hex digits (FNV-1a, 64 bits, over their JSON text).
    static std::string hash(const nlohmann::json& dump);
    /// Writes the dump to a file; logs and returns false when it cannot.
    static bool writeTo(const std::string& path);
    /// The data fields of every component of the object whose class has a field table of its own,
    /// by type name (a second one of a type as "Type#2"); empty when there are none.
    static nlohmann::json components(const GameObject& object);
};

} // namespace engine
