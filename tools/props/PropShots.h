#pragma once
// Pictures of the props one at a time: the gallery level made in a window's
// scene, a camera put where it shows one prop from the riding side, and the
// frame read back. The prop picture tool and the gallery screenshot test both
// take their pictures through here.
#include "content/levels/LevelData.h"
#include "platform/math/Bounds.h"
#include "platform/render/Image.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class EngineHost;
class GameObject;
} // namespace engine

namespace content {

class PropShots {
public:
    /// Makes the level's world (sky, sun, water) and the level itself in the host's scene, with a
    /// camera of its own; `host` must be windowed.
    PropShots(engine::EngineHost& host, const LevelData& level);

    /// The placed props of the level, in file order.
    const std::vector<engine::GameObject*>& props() const { return props_; }
    /// The kind of the i-th prop.
    const std::string& kindOf(size_t i) const { return level_.props[i].kind; }
    /// The world box around everything the prop draws (empty when it draws nothing).
    static engine::Bounds drawnBounds(const engine::GameObject& prop);
    /// Points the camera at the prop from the riding side (-z), a little above, framing it whole.
    void frame(const engine::GameObject& prop);
    /// Runs a few frames and reads the last one back; false with `error` set when nothing was drawn.
    bool shoot(engine::Image& out, std::string& error);

private:
    engine::EngineHost& host_;
    LevelData level_;
    engine::Camera* camera_ = nullptr;
    std::vector<engine::GameObject*> props_;
};

} // namespace content
