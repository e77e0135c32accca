/*
 * Drives a tone generator playing as a mixer voice. The setters clamp and store values; update()
 * takes the load from the throttle, or infers it from the climb in RPM, and passes both to the
 * generator. onDisable() silences the voice without stopping it, so onEnable() can pick it up
 * again, or start a new one if it has ended or the timbre has changed. onDestroy() stops it.
 */
#include "platform/kit/EngineSoundSynth.h"

#include "platform/audio/AudioSystem.h"
#include "platform/kit/KitFieldCodecs.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A climb of this many RPM per second counts as full load when no throttle is given.
constexpr float kFullLoadRpmPerSecond = 4000.0f;
// At this rate a full load of 1 falls to 0 in a quarter of a second.
constexpr float kLoadRelease = 4.0f; // per second: how fast the inferred load falls back
} // namespace

const FieldTable& EngineSoundSynth::fields() const {
    using E = EngineSoundSynth;
    // The throttle is bound to the member itself because setThrottle() would clamp the "never set"
    // value of -1 to 0. The idle and current setters clamp to maxRpm_, so the limit has to be in
    // place before them.
    static const auto table = FieldTable::of<EngineSoundSynth>(
        {
            field("maxRpm", &E::maxRpm, &E::setMaxRpm),
            field("idleRpm", &E::idleRpm, &E::setIdleRpm),
            field("currentRpm", &E::currentRpm, &E::setCurrentRpm),
            field("throttle", &E::throttle_),
            field("timbre", &E::timbre, &E::setTimbre),
            field("volume", &E::volume, &E::setVolume),
        },
        &Component::fields());
    return table;
}

void EngineSoundSynth::setMaxRpm(float rpm) {
    if (!std::isfinite(rpm) || rpm <= 0.0f) {
        Log::warn("EngineSoundSynth: maximum RPM ", rpm, " ignored; it must be above 0");
        return;
    }
    maxRpm_ = rpm;
}

void EngineSoundSynth::setIdleRpm(float rpm) {
    if (std::isfinite(rpm)) idleRpm_ = std::clamp(rpm, 0.0f, maxRpm_);
}

void EngineSoundSynth::setCurrentRpm(float rpm) {
    if (std::isfinite(rpm)) currentRpm_ = std::clamp(rpm, 0.0f, maxRpm_);
    if (generator_) generator_->setRpm(currentRpm_);
}

void EngineSoundSynth::setThrottle(float throttle) {
    if (std::isfinite(throttle)) throttle_ = std::clamp(throttle, 0.0f, 1.0f);
}

void EngineSoundSynth::setVolume(float volume) {
    if (std::isfinite(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
    // A disabled player must stay at gain 0; onEnable() applies the stored volume later.
    if (isActiveAndEnabled()) pushGain(volume_);
}

void EngineSoundSynth::onEnable() {
    // Keeps an RPM change made while disabled from reading as a sudden climb in the next update.
    lastRpm_ = currentRpm_;
    AudioSystem* system = AudioSystem::running();
    const bool alive = system && generator_ && generator_->timbre() == timbre_ && system->mixer().state(voice_).active;
    if (alive) {
        pushGain(volume_);
    } else {
        startVoice();
    }
}

void EngineSoundSynth::update() {
    const float dt = Time::deltaTime();
    if (throttle_ >= 0.0f) {
        load_ = throttle_;
    } else if (dt > 0.0f) {
        // Going from 3000 to 3040 RPM in 0.02 s is a climb of 2000 per second, which infers a load
        // of 0.5.
        const float climb = (currentRpm_ - lastRpm_) / dt;
        const float inferred = std::clamp(climb / kFullLoadRpmPerSecond, 0.0f, 1.0f);
        // Load rises at once but falls gradually: from 1, a 0.02 s frame without climb leaves
        // 0.92.
        load_ = std::max(inferred, load_ - kLoadRelease * dt);
    }
    lastRpm_ = currentRpm_;
    if (generator_) {
        generator_->setRpm(currentRpm_);
        generator_->setLoad(load_);
    }
}

void EngineSoundSynth::onDisable() {
    pushGain(0.0f); // fades over one mix block instead of cutting off with a click
}

void EngineSoundSynth::onDestroy() {
    stopVoice();
}

void EngineSoundSynth::startVoice() {
    // Ends the previous voice first, since voice_ can hold just one handle.
    stopVoice();
    AudioSystem* system = AudioSystem::running();
    if (!system) {
        if (!warnedNoSystem_) {
            Log::error("EngineSoundSynth on '", gameObject()->path(),
                       "': no audio system is running (the engine host starts it); the engine is silent");
        }
        warnedNoSystem_ = true;
        return;
    }
    generator_ = std::make_shared<EngineToneGenerator>(timbre_);
    generator_->setRpm(currentRpm_);
    generator_->setLoad(load_);
    generator_->settle();
    VoiceStart start;
    // The generator is shared with the voice, so later setRpm() and setLoad() calls reach the
    // sound already playing.
    start.generator = generator_;
    start.settings.gain = volume_;
    voice_ = system->mixer().start(std::move(start));
}

void EngineSoundSynth::stopVoice() {
    if (AudioSystem* system = AudioSystem::running()) system->mixer().stop(voice_);
    voice_ = {};
    generator_.reset();
}

void EngineSoundSynth::pushGain(float gain) {
    AudioSystem* system = AudioSystem::running();
    if (!system) return;
    VoiceSettings settings;
    settings.gain = gain;
    system->mixer().set(voice_, settings);
}

} // namespace engine
