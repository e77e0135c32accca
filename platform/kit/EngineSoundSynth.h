#pragma once
// The bike's engine sound, synthesised while it plays: the game feeds the
// current RPM (and, when it has one, the throttle); the pitch follows the RPM
// and the load brightens and lifts it. Disabling the component fades the
// engine out (it keeps its place, so enabling it again does not restart it);
// an RPM below the stall speed is silence.
#include "platform/audio/AudioMixer.h"
#include "platform/audio/EngineToneGenerator.h"
#include "platform/core/Component.h"

#include <memory>

namespace engine {

class EngineSoundSynth : public Component {
public:
    EngineSoundSynth() = default;
    /// The tuning read from template files and copied by Instantiate; a copy makes its own sound.
    const FieldTable& fields() const override;

    void onEnable() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    /// The highest RPM the engine reaches (the game reads it as its limit).
    float maxRpm() const { return maxRpm_; }
    /// Sets the limit; zero, negative or non-finite values are refused with a warning.
    void setMaxRpm(float rpm);
    /// RPM the engine settles to with no throttle; informative for the game's own RPM model.
    float idleRpm() const { return idleRpm_; }
    /// Sets the idle RPM, held to 0..maxRpm.
    void setIdleRpm(float rpm);
    /// The RPM to sound now, clamped to 0..maxRpm.
    void setCurrentRpm(float rpm);
    /// The RPM being sounded.
    float currentRpm() const { return currentRpm_; }
    /// Throttle 0..1. Without one the load is read from how fast the RPM climbs.
    void setThrottle(float throttle);
    /// The throttle given, or -1 when none was.
    float throttle() const { return throttle_; }
    /// The engine's character; a change takes effect the next time the component is enabled.
    void setTimbre(EngineTimbre timbre) { timbre_ = timbre; }
    /// The engine's character.
    EngineTimbre timbre() const { return timbre_; }
    /// Linear 0..1.
    void setVolume(float volume);
    /// The volume 0..1.
    float volume() const { return volume_; }
    /// The load last handed to the sound (0..1), for tests and tuning.
    float load() const { return load_; }

private:
    void startVoice();
    void stopVoice();
    void pushGain(float gain);

    float maxRpm_ = 9000.0f;
    float idleRpm_ = 1200.0f;
    float currentRpm_ = 0.0f;
    float throttle_ = -1.0f; // below 0: never set
    EngineTimbre timbre_ = EngineTimbre::Twin;
    float volume_ = 1.0f;

    float lastRpm_ = 0.0f;
    float load_ = 0.0f;
    std::shared_ptr<EngineToneGenerator> generator_;
    VoiceHandle voice_;
    bool warnedNoSystem_ = false;
};

} // namespace engine
