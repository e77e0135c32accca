#pragma once

namespace engine {

/// A platform subsystem driven by the engine loop (physics, input, render,
/// audio...). It keeps its own registry of the components it serves.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Inside each fixed step, after every fixedUpdate: step the world, deliver contacts.
    virtual void physicsStep(float /*dt seconds*/) {}
    /// Once a frame after the fixed steps, before update: take this frame's input.
    virtual void inputRefresh() {}
    /// Once a frame after lateUpdate: draw.
    virtual void render() {}
    /// Once a frame after deferred destroys and scene loads.
    virtual void endOfFrame() {}
    /// Just before the active scene's objects are destroyed by a scene load.
    virtual void onSceneUnloading() {}
};

} // namespace engine
