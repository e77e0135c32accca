#pragma once
// A checkpoint trigger of a level: the rider passing through records its
// position as the respawn point of this attempt, turns the marker to the
// activated colour and plays the checkpoint sound; the first pass in a scene
// load also shows the checkpoint effect. The last checkpoint passed wins, not
// the furthest.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

#include <string>

namespace engine {
class AudioSource;
class MeshRenderer;
} // namespace engine

class Checkpoint : public engine::Component {
public:
    engine::Ref<engine::GameObject> motorcyclePrefab;
    std::string tagToCheck = "Player";                // the rider's collider
    engine::Color activatedColor{0, 1, 0, 1};
    engine::Ref<engine::MeshRenderer> objectToChangeColor; // the marker
    engine::Ref<engine::AudioSource> audioSource;
    static inline engine::Ref<engine::GameObject> moto;
    int cp = 0;
    static inline int scoreAtLastPoint = 0;

    /// Takes its own audio source and notes the ridden bike.
    void start() override;
    /// The activation, for a collider tagged tagToCheck.
    void onTriggerEnter(engine::Collider& other, engine::Collider& thisCollider) override;

    const engine::FieldTable& fields() const override;

private:
    /// True once the marker shows the activated colour (or, without a marker, once passed).
    bool activated() const;
    bool passed_ = false;
};
