#include "app/HeadlessFrontEnd.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/ScriptedInput.h"

namespace flipline {

namespace {
engine::InputSystem& inputSystem() {
    static engine::InputSystem system;
    return system;
}
} // namespace

void HeadlessFrontEnd::install(engine::Engine& engine) {
    engine::Input::reset();
    engine.addSystem(&inputSystem());
}

bool HeadlessFrontEnd::isKnownKey(const std::string& name) { return engine::keyFromName(name).has_value(); }

AutomationHooks HeadlessFrontEnd::hooks() {
    AutomationHooks hooks;
    hooks.key = [](const std::string& name, bool down) {
        // Names were checked when the script was read.
        if (auto key = engine::keyFromName(name)) {
            down ? engine::ScriptedInput::keyDown(*key) : engine::ScriptedInput::keyUp(*key);
        }
    };
    return hooks;
}

} // namespace flipline
