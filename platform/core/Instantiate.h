#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

/// Deep-copies a template or scene object, with all its components' fields,
/// into the active scene (or under `parent`, keeping the template's local pose).
/// The copy is named "<name>(Clone)"; handles inside the template point to the
/// copies, handles to anything outside stay. Active parts wake inside the call.
GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
/// The same, placed at a world position and rotation.
GameObject* instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

/// The copy machinery behind instantiate().
class Instantiator {
public:
    static std::unique_ptr<GameObject> copyTree(const GameObject& original);
    /// Puts a copy under `parent` or at the root of the active scene, named "(Clone)".
    static GameObject* place(std::unique_ptr<GameObject> copy, Transform* parent);
    /// Puts a copy under `parent` as it is (a nested template inside the template being read).
    static GameObject* attach(std::unique_ptr<GameObject> copy, Transform& parent) {
        return GameObject::adopt(std::move(copy), &parent);
    }
    /// Runs awake/onEnable of the copy's active parts.
    static void wake(GameObject& copy) { copy.refreshActivation(); }

private:
    static void reserveIds(const GameObject& original, class CloneContext& context);
    static std::unique_ptr<GameObject> copyObject(const GameObject& original);
};

} // namespace engine
