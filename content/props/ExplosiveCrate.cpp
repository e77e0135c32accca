#include "content/props/ExplosiveCrate.h"

#include "content/props/PropParts.h"
#include "platform/anim/Animator.h"
#include "game/props/Destroyer.h"
#include "game/props/TNTScripts.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <memory>

namespace content {

namespace {

constexpr float kFuseReach = 1.2f; // metres the fuse reaches past the crate along the track and above it

/// The blast, switched off beside the crate until TNTScripts makes a copy of it.
engine::GameObject* blast(engine::GameObject& crate, float size) {
    engine::GameObject* root = engine::GameObject::create("Blast", &crate.transform());
    root->setActive(false);
    engine::GameObject* flash = PropParts::drawn(*root, "Flash", engine::MeshBuilder::sphere(size), {1, 0.8f, 0.3f, 0.9f}, {});
    if (engine::Material* look = flash->getComponent<engine::MeshRenderer>()->sharedMaterial().get()) {
        look->unlit = true;
        look->emission = {1, 0.6f, 0.2f, 1};
    }
    auto grow = std::make_shared<engine::AnimationClip>("Flash");
    for (const char* axis : {"localScale.x", "localScale.y", "localScale.z"}) {
        grow->addLinear("", axis, {{0, 0.3f}, {0.15f, 2.5f}, {0.4f, 0}});
    }
    PropParts::playsWhenEnabled(*flash, grow)->setEnabled(true);
    engine::ParticleSettings debris = engine::ParticleSettings::preset(engine::ParticlePreset::Sparks);
    debris.looping = false;
    debris.rate = 0;
    debris.burst = 60;
    debris.gravity = 9.81f;
    debris.coneAngle = 80;
    debris.speedMin = 4;
    debris.speedMax = 12;
    debris.colors = {{0.35f, 0.25f, 0.15f, 1}, {1, 0.6f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 1}};
    engine::GameObject* debrisObject = engine::GameObject::create("Debris", &root->transform());
    debrisObject->transform().setLocalRotation(engine::Quaternion::euler(-90, 0, 0)); // the cone points up
    debrisObject->addComponent<engine::ParticleSystem>(debris);
    auto* bang = root->addComponent<engine::AudioSource>();
    bang->setClip(engine::SoundBank::clip("Explosion"));
    bang->setPlayOnAwake(true);
    auto* gone = root->addComponent<Destroyer>();
    gone->isDestructable = true;
    gone->DestroyAfter = ExplosiveCrate::kBlastSeconds;
    return root;
}

} // namespace

void ExplosiveCrate::build(engine::GameObject& object) const {
    engine::GameObject* crate = PropParts::solidBox(object, "Crate", {size, size, size}, {0.75f, 0.15f, 0.1f, 1},
                                                    {0, size / 2, 0});
    crate->setTag("TNT");
    // A yellow band round the middle marks it as the one that blows up.
    PropParts::drawn(*crate, "Band", engine::MeshBuilder::box({size * 1.02f, size * 0.22f, size * 1.02f}),
                     {1, 0.82f, 0.1f, 1}, {});
    crate->addComponent<TNTScripts>()->blast = blast(*crate, size);
    // The fuse: a volume round the crate reaching half a bike ahead and behind it and up past the
    // rider's seat. The rider sits behind the front wheel, so a bike that rides into the crate stops
    // before its rider could touch the crate itself.
    PropParts::trigger(*crate, "Fuse", {size + 2 * kFuseReach, size + kFuseReach, size}, "TNT", {0, kFuseReach / 2, 0});
}

const std::vector<PropSetting<ExplosiveCrate>>& ExplosiveCrate::settings() {
    static const std::vector<PropSetting<ExplosiveCrate>> table = {
        {"size", &ExplosiveCrate::size, kMinSize, kMaxSize},
    };
    return table;
}

} // namespace content
