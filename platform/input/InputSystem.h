#pragma once
// Hooks Input into the engine loop: its input refresh (after the fixed steps,
// before update) starts each frame of input. Register one with
// Engine::current().addSystem(&inputSystem).
#include "platform/core/EngineSystem.h"

namespace engine {

class InputSystem final : public EngineSystem {
public:
    /// Applies the queued events for this frame (Input::beginFrame()).
    void inputRefresh() override;
};

} // namespace engine
