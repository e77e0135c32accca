#pragma once
// The stand-ins as one unit: the app opens them on the player's data folder
// and has the EngineHost install system() (its services option), which drains
// the main-thread queue and runs the ad stand-in once per frame.
#include "platform/core/EngineSystem.h"

#include <filesystem>

namespace engine {

class Sdk {
public:
    /// Binds the main thread, reads every stand-in's settings from the folder and adds the "events" dump section.
    static void setDataFolder(const std::filesystem::path& dataFolder);
    /// The folder given to setDataFolder (empty before).
    static const std::filesystem::path& dataFolder();
    /// Joins the workers, drops queued work and forgets every stand-in's state (end of run, tests).
    static void close();
    /// The per-frame driver (the EngineHost adds it to the engine).
    static EngineSystem& system();
};

/// Drains the main-thread queue and advances the ad stand-in, before update (inputRefresh).
class SdkSystem : public EngineSystem {
public:
    void inputRefresh() override;
};

} // namespace engine
