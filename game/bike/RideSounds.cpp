/*
 * Each frame update() first handles a change of pause, then derives three sounds from the bike's
 * state. The squeal runs for as long as sliding() holds, the landing thump comes from the air time
 * added up until touchdown, and the crash sounds when the static crashed flag turns true. Air time
 * and the last crash flag carry over between frames.
 */
#include "game/bike/RideSounds.h"

#include "game/bike/BikeController.h"
#include "game/bike/BikeSkid.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/WheelCollider.h"

const engine::FieldTable& RideSounds::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<RideSounds>(
        {
            field("linkToBike", &RideSounds::linkToBike),
            field("skidSound", &RideSounds::skidSound),
            field("landingSound", &RideSounds::landingSound),
            field("crashSound", &RideSounds::crashSound),
        },
        &Component::fields());
    return table;
}

bool RideSounds::sliding(const BikeController& bike) {
    const engine::WheelCollider* rear = bike.coll_rearWheel.get();
    // A missing rear wheel, or one in the air, counts as not sliding whatever the speed.
    return rear && !bike.isRearWheelInAir && rear->sidewaysFriction().stiffness < BikeSkid::kSlidingStiffness &&
           bike.bikeSpeed > BikeSkid::kMinSpeedKmh;
}

void RideSounds::start() {
    linkToBike = gameObject()->getComponent<BikeController>();
    // Starting from the current value keeps a flag that was already set from sounding as a new
    // crash.
    wasCrashed_ = BikeController::crashed;
}

void RideSounds::update() {
    const bool paused = engine::Time::timeScale() == 0;
    // Done before the early return below, so the sources are paused or resumed once per change,
    // even with no bike linked.
    if (paused != paused_) holdForPause(paused);
    const BikeController* bike = linkToBike.get();
    if (paused || !bike) return;

    if (engine::AudioSource* skid = skidSound.get()) {
        const bool squeal = !BikeController::crashed && sliding(*bike);
        if (squeal) {
            // At 20 km/h the volume is 20 / 40 = 0.5; from 40 km/h it stays at 1.
            skid->setVolume(engine::Mathf::clamp01(bike->bikeSpeed / kLoudSkidKmh));
            if (!skid->isPlaying()) skid->play();
        } else if (skid->isPlaying()) {
            skid->stop();
        }
    }

    if (!bike->onGround) {
        airSeconds_ += engine::Time::deltaTime();
    } else {
        // Air time of 0.3 s gives 0.2, raised to the floor of 0.3; 0.75 s gives 0.5, and 1.5 s or
        // more gives 1.
        if (airSeconds_ >= kMinAirSeconds && !BikeController::crashed) {
            if (engine::AudioSource* land = landingSound.get(); land && land->clip()) {
                land->playOneShot(land->clip(), engine::Mathf::clamp(airSeconds_ / kLoudLandingSeconds, 0.3f, 1.0f));
            }
        }
        // Cleared on every grounded frame, so small bumps never add up to a landing.
        airSeconds_ = 0;
    }

    if (BikeController::crashed && !wasCrashed_) {
        if (engine::AudioSource* crash = crashSound.get(); crash && crash->clip()) crash->playOneShot(crash->clip());
    }
    // The early return skips this while paused, so a crash flagged during a pause still sounds on
    // the first frame after it.
    wasCrashed_ = BikeController::crashed;
}

void RideSounds::holdForPause(bool paused) {
    paused_ = paused;
    for (engine::AudioSource* source : {skidSound.get(), landingSound.get(), crashSound.get()}) {
        if (!source) continue;
        if (paused) source->pause();
        else source->unPause();
    }
}
