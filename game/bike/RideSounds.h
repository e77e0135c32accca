#pragma once
// What the ride sounds like around the engine: the rear tyre's squeal while it
// slides (louder with speed), a thump on landing after a jump (louder the
// longer the air time) and the crash, once. All of it holds while the game is
// paused (time scale 0).
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
}

class BikeController;

class RideSounds : public engine::Component {
public:
    engine::Ref<BikeController> linkToBike;       // the controller on this object, found at creation
    engine::Ref<engine::AudioSource> skidSound;   // a looping tyre squeal
    engine::Ref<engine::AudioSource> landingSound;
    engine::Ref<engine::AudioSource> crashSound;

    /// Air time below this is a bump, not a landing, seconds.
    static constexpr float kMinAirSeconds = 0.3f;
    /// A landing after this much air time is at full volume, seconds.
    static constexpr float kLoudLandingSeconds = 1.5f;
    /// The squeal is at full volume from this speed, km/h.
    static constexpr float kLoudSkidKmh = 40;

    const engine::FieldTable& fields() const override;
    void start() override;
    void update() override;

    /// True when the rear tyre slides on the ground as BikeSkid lays its marks.
    static bool sliding(const BikeController& bike);

private:
    void holdForPause(bool paused);

    float airSeconds_ = 0;
    bool wasCrashed_ = false;
    bool paused_ = false;
};
