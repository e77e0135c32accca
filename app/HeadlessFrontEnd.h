#pragma once
#include "app/ScriptRunner.h"

#include <string>

namespace engine {
class Engine;
}

namespace flipline {

/// The headless side of a run: scripted input and null output, and the
/// automation hooks that reach them.
class HeadlessFrontEnd {
public:
    /// Registers the input refresh and the null systems with the engine.
    static void install(engine::Engine& engine);
    /// True for a key name the scripted keyboard knows ("Up", "Space", "Escape", "W").
    static bool isKnownKey(const std::string& name);
    /// Key, widget and screenshot hooks for the script runner.
    static AutomationHooks hooks();
};

} // namespace flipline
