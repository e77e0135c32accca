#pragma once
// The bike's sound: the engine start, then the engine loop, whose pitch and
// volume follow the bike's engine RPM; a sound RPM that climbs while throttle
// or nitro is held and falls back to idle, fed to the engine-sound
// synthesiser; and nitro as an intro played once followed by a loop. The
// synthesiser is switched off while nitro plays and silenced at the end of
// the ride; the engine loop goes silent after a crash. Everything holds while
// the game is paused (time scale 0) and goes on where it was.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class AudioSource;
class EngineSoundSynth;
} // namespace engine

class BikeController;
class controlHub;

class BikeAudio : public engine::Component {
public:
    engine::Ref<BikeController> linkToBike;        // the controller on this object, found at creation
    engine::AudioClipPtr engineStartSound;         // played at creation and on a restart
    engine::Ref<engine::EngineSoundSynth> soundEngineRealistic;
    engine::Ref<engine::AudioSource> nitroSound;   // its clip at creation is the nitro clip
    engine::AudioClipPtr oldNitroClip;             // that clip, remembered
    int stepTime = 0;                              // nitro: 0 not started, 1 intro, 2 loop
    engine::Ref<controlHub> hub;                   // found lazily: the ride is ready once it is there
    engine::Ref<engine::AudioSource> engineSource; // the engine loop, on this object
    float maxengine = 0;                           // rev/min, the synthesiser's limit
    float idle = 1200;                             // rev/min the sound falls back to
    float acceleration = 4000;                     // rev/min per second, up and down
    float rpm = 0;                                 // the sound RPM now
    bool Change = false;                           // set: the sound RPM does not rise

    /// The sound RPM climbs only while below this share of the synthesiser's limit.
    static constexpr float kRiseCeiling = 0.85f;
    /// Seconds between the start sound and the engine loop.
    static constexpr float kLoopDelay = 1.0f;
    /// The nitro intro is the clip without this many seconds at its end.
    static constexpr float kNitroTail = 2.0f;

    const engine::FieldTable& fields() const override;

    /// Start sound, the loop 1 s later, the synthesiser on, the nitro intro cut once.
    void start() override;
    /// Sound RPM, nitro stages and synthesiser, the engine loop's pitch and volume.
    void update() override;

    /// The engine loop after a second (the start sound's length).
    engine::Routine playEngineWorkSound();

    /// A new one-channel clip with the samples of `clip` from `start` to `stop` seconds, named
    /// clip's name + "-sub"; nullptr (logged) when the span is empty or outside the clip.
    static engine::AudioClipPtr MakeSubclip(const engine::AudioClipPtr& clip, float start, float stop);

    /// The engine loop's pitch and volume for the bike's engine RPM: 1 and 1 at standstill,
    /// 2 and 0 at its MaxEngineRPM (a limit of 0 or less reads as standstill).
    struct LoopShape {
        float pitch = 1;
        float volume = 1;
    };
    static LoopShape loopShape(float engineRpm, float maxEngineRpm);

    /// The intro made at creation (nullptr when the nitro clip is too short for one).
    const engine::AudioClipPtr& nitroIntro() const { return nitroIntro_; }

private:
    controlHub* findHub();
    void stepSoundRpm(bool throttle);
    void stepNitro(bool nitro, bool completed);
    void stopNitro();
    void holdForPause(bool paused);
    void restartEngine();

    engine::AudioClipPtr nitroIntro_;
    engine::RoutineHandle loopStart_;
    bool paused_ = false;
    bool synthWasEnabled_ = true;
};
