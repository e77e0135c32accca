/*
 * Builds the input, UI and audio systems of a windowless run on the given engine and takes them
 * down in reverse. Key names and widget paths from a script pass through the hooks into static
 * ScriptedInput and Ui calls, so the hooks capture nothing of this object.
 */
#include "app/HeadlessFrontEnd.h"

#include "platform/audio/AudioLoop.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace flipline {

HeadlessFrontEnd::HeadlessFrontEnd(engine::Engine& engine)
    : engine_(engine), input_(std::make_unique<engine::InputSystem>()) {
    engine::Input::reset();
    // The engine gets a raw pointer while input_ keeps ownership, so the destructor has to remove
    // the system before the member is freed.
    engine_.addSystem(input_.get());
    ui_ = std::make_unique<engine::UiSystem>(); // registers itself after input
    engine::AudioSystem::start(true);           // silent, but sources still run their clocks
    audio_ = std::make_unique<engine::AudioLoop>(engine_);
}

HeadlessFrontEnd::~HeadlessFrontEnd() {
    audio_.reset();
    engine::AudioSystem::shutdown();
    ui_.reset();
    engine_.removeSystem(input_.get());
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
    hooks.press = [](const std::string& path, AutomationHooks::Press press) -> std::string {
        std::string error;
        bool ok = false;
        switch (press) {
        case AutomationHooks::Press::Tap: ok = engine::Ui::tap(path, error); break;
        case AutomationHooks::Press::Hold: ok = engine::Ui::hold(path, error); break;
        case AutomationHooks::Press::Release: ok = engine::Ui::release(path, error); break;
        }
        // An empty string tells the caller the press worked, so a failure that came without a
        // reason still needs a text.
        return ok ? std::string{} : (error.empty() ? "cannot press '" + path + "'" : error);
    };
    return hooks;
}

} // namespace flipline
