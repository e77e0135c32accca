#pragma once
// A see-through copy of a bike model, made to be looked at only: the same
// meshes at the same places in the model's colours, pale and translucent, and
// nothing else — no collider, body, trigger, sound or script, so nothing in a
// ride can touch it or be moved by it.
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class GhostModel {
public:
    /// How much of the scene behind shows through the ghost's surfaces (0 none .. 1 all).
    static constexpr float kSeeThrough = 0.58f;

    /// The copy of `model` (drawn parts only, inactive parts inactive), named `name`, under
    /// `parent` (or at the active scene's root), at the model's world pose.
    static engine::GameObject* build(const engine::GameObject& model, const std::string& name,
                                     engine::Transform* parent = nullptr);
    /// The same copy in the model's own solid looks (a replay shows the ride as it was).
    static engine::GameObject* buildSolid(const engine::GameObject& model, const std::string& name,
                                          engine::Transform* parent = nullptr);
};
