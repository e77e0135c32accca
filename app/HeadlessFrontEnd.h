#pragma once
#include "app/ScriptRunner.h"

#include <memory>
#include <string>

namespace engine {
class Engine;
class AudioLoop;
class InputSystem;
class UiSystem;
} // namespace engine

namespace flipline {

/// The engine systems of a run without a window: scripted input, the UI
/// toolkit and null output, plus the automation hooks that reach them.
/// Built after the engine and destroyed before it.
class HeadlessFrontEnd {
public:
    explicit HeadlessFrontEnd(engine::Engine& engine);
    ~HeadlessFrontEnd();
    HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
    HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

    /// True for a key name the keyboard knows ("Up", "Space", "Escape", "W").
    static bool isKnownKey(const std::string& name);
    /// Key, widget and screenshot hooks for the script runner.
    AutomationHooks hooks();

private:
    engine::Engine& engine_;
    std::unique_ptr<engine::InputSystem> input_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::AudioLoop> audio_;
};

} // namespace flipline
