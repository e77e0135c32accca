#pragma once
// Hooks Input into the engine loop: its input refresh (after the fixed steps,
// before update) starts each frame of input. The EngineHost (platform/host)
// makes it in its place in the order of systems. While it lives, the state dump
// has an "actions" section: every action's value and lean.
#include "platform/core/EngineSystem.h"

namespace engine {

class InputSystem final : public EngineSystem {
public:
    /// Name of the actions' section in the state dump.
    static constexpr const char* kDumpSection = "actions";

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Applies the queued events for this frame (Input::beginFrame()).
    void inputRefresh() override;
};

} // namespace engine
