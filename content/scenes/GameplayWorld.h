#pragma once
// The 3D side of the gameplay scene around the level: sky, fog and sun from
// the level file, the two water surfaces (detailed and simple) at the level's
// water height, and the riding camera.
#include "platform/render/RenderFrame.h"

#include <string>

namespace engine {
class GameObject;
}

namespace content {

struct LevelData;

struct GameplayWorld {
    engine::GameObject* hdWater = nullptr;
    engine::GameObject* simpleWater = nullptr;
    engine::GameObject* camera = nullptr;

    /// Sets the scene's looks for a level (or a plain day without one) and makes the waters and the camera.
    static GameplayWorld build(const LevelData* level);
    /// The sky a level file names (LevelFile::skyNames).
    static engine::SkySettings skyNamed(const std::string& name);
    /// The sky of every third level.
    static engine::SkySettings everyThirdLevelSky();
};

} // namespace content
