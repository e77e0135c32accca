#pragma once
// Makes a level's template from its checked data: the track pieces with their
// colliders, the props, the start point, the checkpoints and the finish
// (tagged "Complete"). The template is what the resource "Level/Level" + N
// gives; the level play controller instantiates it.
#include "content/levels/LevelData.h"

#include <memory>

namespace engine {
class GameObject;
}

namespace content {

class LevelBuilder {
public:
    /// The level's template (outside every scene).
    static std::unique_ptr<engine::GameObject> build(const LevelData& level);

    // Object names inside a level template, for the scene and for tests.
    static constexpr const char* kTrack = "Track";
    static constexpr const char* kProps = "Props";
    static constexpr const char* kStart = "StartPoint";
    static constexpr const char* kFinish = "Finish";
    static constexpr const char* kCheckpointPrefix = "Checkpoint"; // + 1, 2, ... in file order

    // Trigger sizes (metres): tall enough that a jump over the line still counts.
    static constexpr float kGateHeight = 14;
    static constexpr float kGateDepth = 1;
};

} // namespace content
