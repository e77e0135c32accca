/*
 * Creates the named child objects that props are put together from, and the small clips and
 * animators that move them. A part's place is set on its own transform, so its mesh and collider
 * need no offset and stay aligned. The clips hold absolute local values, so while playing they
 * replace what placing the part had set.
 */
#include "content/props/PropParts.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace content {

engine::GameObject* PropParts::drawn(engine::GameObject& parent, const std::string& name, engine::MeshData mesh,
                                     const engine::Color& color, const engine::Vector3& local) {
    engine::GameObject* o = engine::GameObject::create(name, &parent.transform());
    o->transform().setLocalPosition(local);
    o->addComponent<engine::MeshRenderer>(engine::Mesh::create(name, std::move(mesh)),
                                          engine::Material::create(name, color));
    return o;
}

engine::GameObject* PropParts::solidBox(engine::GameObject& parent, const std::string& name, const engine::Vector3& size,
                                        const engine::Color& color, const engine::Vector3& local) {
    engine::GameObject* o = drawn(parent, name, engine::MeshBuilder::box(size), color, local);
    o->addComponent<engine::BoxCollider>()->setSize(size);
    return o;
}

engine::GameObject* PropParts::trigger(engine::GameObject& parent, const std::string& name, const engine::Vector3& size,
                                       const std::string& tag, const engine::Vector3& local) {
    engine::GameObject* o = engine::GameObject::create(name, &parent.transform());
    o->transform().setLocalPosition(local);
    o->setTag(tag);
    auto* box = o->addComponent<engine::BoxCollider>();
    box->setSize(size);
    // Lets bodies pass through the volume; without it the undrawn box would be an invisible wall.
    box->setIsTrigger(true);
    return o;
}

engine::Animator* PropParts::playsWhenEnabled(engine::GameObject& object, engine::ClipPtr clip) {
    auto controller = std::make_shared<engine::AnimatorController>(object.name());
    controller->addState("Take 001", std::move(clip));
    auto* animator = object.addComponent<engine::Animator>(controller);
    // Switched off before it is returned, so the clip waits until the animator is enabled.
    animator->setEnabled(false);
    return animator;
}

engine::ClipPtr PropParts::swing(const std::string& name, float degrees, float seconds) {
    auto clip = std::make_shared<engine::AnimationClip>(name);
    // Quick out and slower back, with the peak at 30% of the time: 35 degrees over 0.5 s is
    // reached at 0.15 s and gone by 0.5 s.
    clip->addLinear("", "localEulerAngles.z", {{0, 0}, {seconds * 0.3f, degrees}, {seconds, 0}});
    return clip;
}

engine::ClipPtr PropParts::lift(const std::string& name, float baseY, float metres, float seconds) {
    auto clip = std::make_shared<engine::AnimationClip>(name);
    // baseY has to be the part's own local y; with another value the part would snap there when
    // the clip starts.
    clip->addLinear("", "localPosition.y", {{0, baseY}, {seconds * 0.3f, baseY + metres}, {seconds, baseY}});
    return clip;
}

} // namespace content
