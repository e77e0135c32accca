#pragma once
// Shows short animated effects (a flip badge, a checkpoint badge): each play
// copies an effect template at an anchor, under the anchor's parent, starts its
// animation and removes the copy after its lifetime. A template that carries no
// animation of its own gets the player's clip (a badge pop unless set).
#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {

class Transform;

class EffectPlayer : public Component {
public:
    /// A player with a one-second lifetime and the badge pop clip.
    EffectPlayer();
    /// The set-up read from template files and copied by Instantiate.
    const FieldTable& fields() const override;

    void update() override;

    /// The template `play()` shows.
    void setEffect(GameObject* effectTemplate) { effect_ = effectTemplate; }
    /// Seconds an effect stays before it is removed.
    void setLifetime(float seconds) { lifetime_ = seconds > 0 ? seconds : 0; }
    /// Seconds an effect stays.
    float lifetime() const { return lifetime_; }
    /// The clip given to templates that carry no animation (nullptr: none).
    void setClip(ClipPtr clip) { clip_ = std::move(clip); }
    /// Unscaled time: effects animate and expire while the game is paused.
    void setUnscaledTime(bool unscaled) { unscaled_ = unscaled; }

    /// Shows the set effect at this object's pose; returns the copy (nullptr without a template).
    GameObject* play();
    /// Shows `effectTemplate` at `anchor`'s world pose, as a child of the anchor's parent.
    GameObject* play(const GameObject& effectTemplate, const Transform& anchor);
    /// Effects shown and not removed yet.
    size_t liveCount() const;

private:
    struct Shown {
        Ref<GameObject> object;
        float remaining; // seconds
    };

    Ref<GameObject> effect_;
    float lifetime_ = 1.0f; // seconds
    ClipPtr clip_;
    bool unscaled_ = false;
    std::vector<Shown> shown_;
};

} // namespace engine
