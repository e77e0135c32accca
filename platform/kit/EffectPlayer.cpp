/*
 * Copies an effect template into the scene, supplies a clip when the copy has no animation of its
 * own, and arranges its removal. Scaled effects go to the engine's delayed destroy at once, while
 * unscaled ones are counted down in update(). Both kinds are listed in shown_, which liveCount()
 * reads and update() prunes.
 */
#include "platform/kit/EffectPlayer.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace engine {

EffectPlayer::EffectPlayer() : clip_(ClipLibrary::badgePop()) {}

const FieldTable& EffectPlayer::fields() const {
    // A copy's shown effects are its own.
    static const auto table = FieldTable::of<EffectPlayer>(
        {
            field("effect", &EffectPlayer::effect_),
            field("lifetime", &EffectPlayer::lifetime, &EffectPlayer::setLifetime),
            copyOnly("clip", &EffectPlayer::clip_),
            field("unscaledTime", &EffectPlayer::unscaled_),
        },
        &Component::fields());
    return table;
}

GameObject* EffectPlayer::play() {
    GameObject* effect = effect_.get();
    if (!effect) {
        Log::warn("EffectPlayer on '", gameObject()->path(), "': no effect template to play");
        return nullptr;
    }
    return play(*effect, transform());
}

GameObject* EffectPlayer::play(const GameObject& effectTemplate, const Transform& anchor) {
    GameObject* copy = instantiate(effectTemplate, anchor.position(), anchor.rotation(), anchor.parent());
    if (!copy) return nullptr;
    const bool animated = copy->getComponentInChildren<ClipPlayer>(true) || copy->getComponentInChildren<Animator>(true);
    if (!animated && clip_) copy->addComponent<ClipPlayer>(clip_, false)->setUnscaledTime(unscaled_);
    if (unscaled_) {
        // A remaining time of 0 or more is what tells update() to count this entry down; the -1
        // used for scaled effects makes it leave them alone.
        shown_.push_back({copy, lifetime_});
    } else {
        // Scaled removal belongs to the engine: it happens even if this player goes away first.
        destroy(copy, lifetime_);
        shown_.push_back({copy, -1});
    }
    return copy;
}

void EffectPlayer::update() {
    const float dt = Time::unscaledDeltaTime();
    for (Shown& s : shown_) {
        if (s.remaining < 0 || !s.object) continue;
        s.remaining -= dt;
        // With 0.05 s left and frames of 0.02 s this goes 0.03, 0.01, -0.01, so the third update
        // destroys the copy. A lifetime of 0 ends at the first update.
        if (s.remaining <= 0) {
            destroy(s.object.get());
            // Keeps a later update from destroying the object again if the reference still
            // resolves.
            s.remaining = -1;
        }
    }
    std::erase_if(shown_, [](const Shown& s) { return !s.object; });
}

size_t EffectPlayer::liveCount() const {
    return static_cast<size_t>(std::count_if(shown_.begin(), shown_.end(), [](const Shown& s) { return bool(s.object); }));
}

} // namespace engine
