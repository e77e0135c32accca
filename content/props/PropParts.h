#pragma once
// Pieces every prop kind is made of: a drawn and/or solid box, a trigger
// volume, plain materials, and an animator that plays one clip when it is
// switched on. Sizes in metres, local to the part's parent.
#include "platform/anim/AnimationClip.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshData.h"

#include <memory>
#include <string>

namespace engine {
class Animator;
class GameObject;
struct Material;
} // namespace engine

namespace content {

class PropParts {
public:
    /// A child drawn with `mesh` in `color` at `local`.
    static engine::GameObject* drawn(engine::GameObject& parent, const std::string& name, engine::MeshData mesh,
                                     const engine::Color& color, const engine::Vector3& local);
    /// A drawn box with a solid box collider of its size.
    static engine::GameObject* solidBox(engine::GameObject& parent, const std::string& name, const engine::Vector3& size,
                                        const engine::Color& color, const engine::Vector3& local);
    /// An undrawn trigger box with the tag.
    static engine::GameObject* trigger(engine::GameObject& parent, const std::string& name, const engine::Vector3& size,
                                       const std::string& tag, const engine::Vector3& local);
    /// A switched-off animator on `object` whose default state "Take 001" plays `clip` once.
    static engine::Animator* playsWhenEnabled(engine::GameObject& object, engine::ClipPtr clip);
    /// A clip swinging the object's local Euler z from 0 to `degrees` and back over `seconds`.
    static engine::ClipPtr swing(const std::string& name, float degrees, float seconds);
    /// A clip lifting the object's local y by `metres` and back over `seconds`, from `baseY`.
    static engine::ClipPtr lift(const std::string& name, float baseY, float metres, float seconds);
};

} // namespace content
