/*
 * Drives three sounds of a bike: an engine loop, a synthesised engine note and the nitro clip.
 * start() finds the sources, cuts the nitro intro and schedules the loop; update() then handles
 * pausing first, steps the note and nitro from the ride flags once a hub is found, and shapes the
 * loop from the bike's engine speed. The rpm field belongs to the synthesised note and moves by
 * its own rule, apart from the bike's EngineRPM that drives the loop.
 */
#include "game/bike/BikeAudio.h"

#include "game/bike/BikeController.h"
#include "game/bike/RideDebug.h"
#include "game/bike/RideLink.h"
#include "game/bike/controlHub.h"
#include "game/play/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kit/EngineSoundSynth.h"
#include "platform/math/Mathf.h"

#include <cmath>

const engine::FieldTable& BikeAudio::fields() const {
    using engine::copyOnly;
    using engine::field;
    using B = BikeAudio;
    // Built on the first call and shared by all instances.
    static const auto table = engine::FieldTable::of<B>(
        {
            field("linkToBike", &B::linkToBike),
            copyOnly("engineStartSound", &B::engineStartSound),
            field("soundEngineRealistic", &B::soundEngineRealistic),
            field("nitroSound", &B::nitroSound),
            copyOnly("oldNitroClip", &B::oldNitroClip),
            field("stepTime", &B::stepTime),
            field("engineSource", &B::engineSource),
            field("maxengine", &B::maxengine),
            field("idle", &B::idle),
            field("acceleration", &B::acceleration),
            field("rpm", &B::rpm),
            field("Change", &B::Change),
        },
        &Component::fields());
    return table;
}

BikeAudio::LoopShape BikeAudio::loopShape(float engineRpm, float maxEngineRpm) {
    // The bike loader refuses a limit of 0; a hand-made bike with one gets the standstill sound, not NaN.
    const float r = maxEngineRpm > 0 && std::isfinite(engineRpm) ? std::fabs(engineRpm / maxEngineRpm) : 0.0f;
    return {r + 1, 1 - r};
}

engine::AudioClipPtr BikeAudio::MakeSubclip(const engine::AudioClipPtr& clip, float start, float stop) {
    if (!clip) return nullptr;
    return clip->makeSubclip(start, stop);
}

void BikeAudio::start() {
    stepTime = 0;
    engine::AudioSource* nitro = nitroSound.get();
    oldNitroClip = nitro ? nitro->clip() : nullptr;
    linkToBike = gameObject()->getComponent<BikeController>();
    engineSource = gameObject()->getComponent<engine::AudioSource>();
    // The intro is cut once for the bike: a new clip on every press would pile up with each one.
    nitroIntro_.reset();
    if (oldNitroClip) {
        if (oldNitroClip->length() > kNitroTail) {
            nitroIntro_ = MakeSubclip(oldNitroClip, 0, oldNitroClip->length() - kNitroTail);
        } else {
            engine::Log::error("BikeAudio on '", gameObject()->path(), "': nitro clip '", oldNitroClip->name(), "' is ",
                               oldNitroClip->length(), " s; it must be longer than ", kNitroTail,
                               " s to have an intro, so nitro plays its loop alone");
        }
    }
    if (engine::AudioSource* source = engineSource.get()) {
        if (engineStartSound) source->playOneShot(engineStartSound);
        loopStart_ = startCoroutine(playEngineWorkSound());
    }
    if (engine::EngineSoundSynth* synth = soundEngineRealistic.get()) {
        synth->setEnabled(true);
        // The synthesiser's own limit replaces the field's value, which stays in use only when
        // there is no synthesiser.
        maxengine = synth->maxRpm();
    }
    rpm = engine::Mathf::lerp(rpm, rpm + acceleration, engine::Time::deltaTime());
}

// Waits so the start sound is heard before the loop comes in. The source is looked up again after
// the wait, as it may be gone by then.
engine::Routine BikeAudio::playEngineWorkSound() {
    co_await engine::Wait::seconds(kLoopDelay);
    if (engine::AudioSource* source = engineSource.get()) source->play();
}

// When a GameManager exists, only its speedoMeter can supply the hub: without a meter the result
// is null even if the bike has controls of its own. update() asks again each frame until it gets
// one.
controlHub* BikeAudio::findHub() {
    if (const GameManager* gm = GameManager::instance.get()) {
        if (engine::GameObject* meter = gm->speedoMeter.get()) return meter->getComponent<controlHub>();
        return nullptr;
    }
    // A bike riding in a scene of its own reads its own hub.
    const BikeController* bike = linkToBike.get();
    return bike ? bike->outsideControls.get() : nullptr;
}

void BikeAudio::update() {
    const bool paused = engine::Time::timeScale() == 0;
    // Acts on the change only, and before the early return, so that resuming wakes the sources
    // before stepNitro() asks whether they are playing.
    if (paused != paused_) holdForPause(paused);
    if (paused) return;
    if (!hub) {
        hub = findHub();
    } else {
        const RideFlags flags = RideLink::flags();
        stepSoundRpm(flags.throttle || flags.nitro);
        stepNitro(flags.nitro, RideLink::isCompleted());
    }
    const BikeController* bike = linkToBike.get();
    if (engine::AudioSource* source = engineSource.get(); source && bike) {
        const LoopShape shape = loopShape(bike->EngineRPM, bike->MaxEngineRPM);
        source->setPitch(shape.pitch);
        source->setVolume(BikeController::crashed ? 0.0f : shape.volume);
    }
    // The restart key (a tuning key) starts the engine again, once per press.
    if (RideDebug::keys && engine::Input::getKeyDown(engine::KeyCode::R)) restartEngine();
}

// For a frame time between 0 and 1 s each lerp moves rpm by acceleration * dt: at 1000 and 0.02 s
// that is 20. The limits are tested before the step, so rpm can pass idle or the ceiling by one
// step. While Change is set, throttle does not raise it.
void BikeAudio::stepSoundRpm(bool throttle) {
    const float dt = engine::Time::deltaTime();
    if (!throttle && rpm > idle) rpm = engine::Mathf::lerp(rpm, rpm - acceleration, dt);
    if (throttle && !Change && rpm <= maxengine * kRiseCeiling) rpm = engine::Mathf::lerp(rpm, rpm + acceleration, dt);
}

// Completion wins over nitro. While nitro is held, stepTime records how far the clip has got: 0
// nothing started, 1 intro playing, 2 loop playing. Each move waits until the source is silent, so
// the intro runs out before the loop starts; without an intro it goes from 0 straight to 2.
// Releasing nitro returns it to 0, so the next press begins with the intro again.
void BikeAudio::stepNitro(bool nitro, bool completed) {
    engine::EngineSoundSynth* synth = soundEngineRealistic.get();
    engine::AudioSource* source = nitroSound.get();
    if (completed) {
        stepTime = 0;
        stopNitro();
        if (synth) {
            synth->setEnabled(true);
            synth->setCurrentRpm(0);
        }
        return;
    }
    if (!nitro) {
        stepTime = 0;
        stopNitro();
        if (synth) {
            synth->setEnabled(true);
            synth->setCurrentRpm(rpm);
            if (const controlHub* h = hub.get()) synth->setThrottle(engine::Mathf::clamp01(h->Vertical));
        }
        return;
    }
    if (synth) synth->setEnabled(false);
    if (source && !source->isPlaying() && oldNitroClip) {
        if (stepTime == 0 && nitroIntro_) {
            stepTime = 1;
            source->setLoop(false);
            source->setClip(nitroIntro_);
            source->play();
        } else if (stepTime <= 1) {
            stepTime = 2;
            source->setLoop(true);
            source->setClip(oldNitroClip);
            source->play();
        }
    }
    // Kept up to date while the synthesiser is off, so its note returns at the current rpm.
    if (synth) synth->setCurrentRpm(rpm);
}

void BikeAudio::stopNitro() {
    if (engine::AudioSource* source = nitroSound.get()) {
        // Clears the looping left by the second nitro stage even when the source is already
        // silent.
        source->setLoop(false);
        if (source->isPlaying()) source->stop();
    }
}

void BikeAudio::holdForPause(bool paused) {
    paused_ = paused;
    engine::EngineSoundSynth* synth = soundEngineRealistic.get();
    for (engine::AudioSource* source : {engineSource.get(), nitroSound.get()}) {
        if (!source) continue;
        if (paused) source->pause();
        else source->unPause();
    }
    if (!synth) return;
    if (paused) {
        // Nitro may have switched the synthesiser off already; remembering that keeps resuming
        // from turning it on in the middle of a boost.
        synthWasEnabled_ = synth->enabled();
        synth->setEnabled(false);
    } else {
        synth->setEnabled(synthWasEnabled_);
    }
}

void BikeAudio::restartEngine() {
    engine::AudioSource* source = engineSource.get();
    if (!source) return;
    source->stop();
    source->setPitch(1);
    if (engineStartSound) source->playOneShot(engineStartSound);
    // Cancels a loop start still waiting from start() or an earlier press, so the delay counts
    // from this press and the loop is not started twice.
    stopCoroutine(loopStart_);
    loopStart_ = startCoroutine(playEngineWorkSound());
}
