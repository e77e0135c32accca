// The audio components in a running engine: AudioSource's lifecycle and the
// engine-sound synthesiser's pitch, fade and silence.
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/host/EngineHost.h"
#include "platform/kit/EngineSoundSynth.h"
#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Runs the audio components inside a live engine host and checks them from two sides. The source
// tests tick the engine, whose silent audio clock moves the voices, and then read back state such
// as isPlaying() and time(). The pitch and fade tests for the synthesiser pull real samples out of
// the same mixer with renderLeft and measure them. New synth inputs are followed by a tick before
// anything is rendered or the load is read, while enabling and disabling are checked without one.
constexpr float kFrame = 1.0f / 60.0f;

class AudioComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    // Each tick stands for 1/60 s, which is 800 mixer frames at 48 kHz, so frames(30) moves a
    // playing source on by 0.5 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(kFrame);
    }
    // running() is null when no audio system exists; the dereference relies on the host member
    // having started one.
    AudioMixer& mixer() { return AudioSystem::running()->mixer(); }

    // The host must be declared before the reference below, because members are initialised in
    // declaration order and engine is taken from host.
    EngineHost host; // silent audio with its per-frame clock
    Engine& engine = host.engine();
};

TEST_F(AudioComponentsTest, SourcePlaysOnAwakeAndStopsWhenDisabled) {
    GameObject* object = GameObject::create("Music");
    // While the object is inactive, adding the source starts nothing, so the clip and loop flag
    // are in place by the time activation triggers playOnAwake.
    object->setActive(false);
    auto* source = object->addComponent<AudioSource>();
    source->setClip(constantClip(2.0f, 0.1f));
    source->setLoop(true);
    EXPECT_FALSE(source->isPlaying());

    object->setActive(true);
    EXPECT_TRUE(source->isPlaying()) << "playOnAwake starts it on activation";
    frames(30);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f) << "the engine loop advances headless audio";

    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // A play() on a disabled source is refused with a log line. It is not remembered either:
    // enabling the source again below leaves it stopped.
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Log::contains("audio source on 'Music': cannot play while the source is disabled or inactive"));

    source->setPlayOnAwake(false);
    source->setEnabled(true);
    EXPECT_FALSE(source->isPlaying()) << "without playOnAwake it waits for play()";
}

TEST_F(AudioComponentsTest, StateDumpListsSourcesAndTheListener) {
    GameObject* hud = GameObject::create("HUD");
    auto* music = GameObject::create("Music", &hud->transform())->addComponent<AudioSource>();
    music->setClip(constantClip(4.0f, 0.1f));
    music->setLoop(true);
    music->play();
    // 60 ticks make 1.0 s of a 4 s clip, so the time checked below has not been wrapped by the
    // loop.
    frames(60);
    // A listener pause leaves the source's own "playing" flag true in the dump. The pause is
    // lifted before any check, because an ASSERT that fails leaves the test at once and the
    // listener's values outlive the audio system, so a later test would start paused.
    AudioListener::setPause(true);
    const nlohmann::json audio = StateDump::build()["audio"];
    AudioListener::setPause(false);
    EXPECT_EQ(audio["backend"], "null");
    EXPECT_EQ(audio["paused"], true);
    // This has to be an ASSERT: the next line indexes element 0, which must exist.
    ASSERT_EQ(audio["sources"].size(), 1u);
    const nlohmann::json& source = audio["sources"][0];
    EXPECT_EQ(source["path"], "HUD/Music");
    EXPECT_EQ(source["clip"], "dc");
    EXPECT_EQ(source["playing"], true);
    EXPECT_EQ(source["loop"], true);
    EXPECT_NEAR(source["time"].get<double>(), 1.0, 1e-3);
}

TEST_F(AudioComponentsTest, CopiedSourceKeepsSettingsAndPlaysItsOwnVoice) {
    GameObject* original = GameObject::create("Coin");
    auto* source = original->addComponent<AudioSource>();
    // With playOnAwake off, neither object starts by itself, so a copy found playing could only
    // have taken that state from the original.
    source->setPlayOnAwake(false);
    source->setClip(constantClip(1.0f, 0.1f));
    source->setVolume(0.4f);
    source->setPitch(1.5f);
    source->play();
    GameObject* copy = instantiate(*original);
    auto* copied = copy->getComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip(), source->clip());
    EXPECT_FLOAT_EQ(copied->volume(), 0.4f);
    EXPECT_FLOAT_EQ(copied->pitch(), 1.5f);
    EXPECT_FALSE(copied->isPlaying());
    // The copy never played, so this stop() must find nothing to end. Had the copy taken over the
    // original's voice handle, it would silence the original here.
    copied->stop();
    EXPECT_TRUE(source->isPlaying()) << "stopping the copy leaves the original playing";
    destroy(original);
    frames(1);
    // The count covers the whole mixer, so zero also shows that the copy holds no voice.
    EXPECT_EQ(mixer().busyVoices(), 0) << "a destroyed source ends its voices";
}

TEST_F(AudioComponentsTest, IntroSubclipThenFullLoopHandsOverWithinAFrame) {
    // The nitro pattern: play the clip without its last 2 s once, then the whole clip looping,
    // switching when the source reports it stopped playing.
    auto* nitro = GameObject::create("Nitro")->addComponent<AudioSource>();
    nitro->setPlayOnAwake(false);
    const AudioClipPtr full = SoundBank::clip("Nitro");
    ASSERT_NE(full, nullptr);
    const AudioClipPtr intro = full->makeSubclip(0.0f, full->length() - 2.0f);
    ASSERT_NE(intro, nullptr);
    int stage = 0;
    int introEndedAtFrame = -1;
    for (int frame = 0; frame < 600; ++frame) { // 10 s of holding nitro
        // The source is polled before each tick, as game code would do it, so a clip that ends
        // inside one tick is replaced before the next and the gap stays under a frame.
        if (!nitro->isPlaying()) {
            if (stage == 0) {
                nitro->setLoop(false);
                nitro->setClip(intro);
                nitro->play();
                stage = 1;
            } else if (stage == 1) {
                introEndedAtFrame = frame;
                nitro->setLoop(true);
                nitro->setClip(full);
                nitro->play();
                stage = 2;
            }
        }
        frames(1);
    }
    EXPECT_EQ(stage, 2);
    // The intro starts before the first tick, so the frame index times 1/60 s is the time played.
    // A 5 s clip would give a 3 s intro and a switch near frame 180; the end is noticed up to one
    // frame late, hence the tolerance.
    EXPECT_NEAR(introEndedAtFrame * kFrame, full->length() - 2.0f, kFrame + 1e-4f);
    EXPECT_TRUE(nitro->isPlaying());
    // What remains of the 10 s after the intro is spent in the looping clip, wrapped by its
    // length. With a 5 s clip that is 10 - 3 = 7 s, which leaves the source at 2 s.
    EXPECT_NEAR(nitro->time(), std::fmod(10.0f - (full->length() - 2.0f), full->length()), kFrame + 1e-3f);
}

TEST_F(AudioComponentsTest, SynthPitchFollowsRpm) {
    GameObject* bike = GameObject::create("Bike");
    auto* synth = bike->addComponent<EngineSoundSynth>();
    synth->setTimbre(EngineTimbre::Twin);
    synth->setEnabled(false);
    synth->setEnabled(true); // the timbre applies on enable
    for (float rpm : {2400.0f, 4800.0f, 7200.0f}) {
        synth->setCurrentRpm(rpm);
        synth->setThrottle(0.5f);
        frames(1);
        renderLeft(mixer(), 0.2f); // let the glide settle
        const std::vector<float> out = renderLeft(mixer(), 0.25f);
        const double expect = EngineToneGenerator::firingHz(EngineTimbre::Twin, rpm);
        // The Twin fires rpm / 60 times a second, so 2400 rpm gives 40 Hz, searched from about 18
        // to 88 Hz. That range holds the octave on either side, so a tone an octave off fails
        // instead of being missed.
        EXPECT_NEAR(autocorrelationHz(out, kRate, expect / 2.2, expect * 2.2), expect, expect * 0.015) << rpm;
    }
}

TEST_F(AudioComponentsTest, SynthFadesWhenDisabledAndIsSilentAtZeroRpm) {
    GameObject* bike = GameObject::create("Bike");
    auto* synth = bike->addComponent<EngineSoundSynth>();
    synth->setCurrentRpm(5000.0f);
    frames(1);
    EXPECT_GT(peak(renderLeft(mixer(), 0.1f), 0, SIZE_MAX), 0.05f);

    synth->setEnabled(false);
    std::vector<float> out = renderLeft(mixer(), 0.1f);
    // The first 480 samples may still carry the fade; from there on the output must be exactly
    // zero, not merely quiet.
    EXPECT_EQ(peak(out, kBlockFrames, out.size()), 0.0f) << "silent after one block of fade";
    synth->setEnabled(true);
    EXPECT_GT(peak(renderLeft(mixer(), 0.1f), 0, SIZE_MAX), 0.05f) << "enabled again, it sounds again";

    synth->setCurrentRpm(0.0f); // after the finish
    frames(1);
    out = renderLeft(mixer(), 0.3f);
    // The first 0.2 s (9600 samples) are left for the sound to die away, and the last 0.1 s must
    // be exactly zero.
    EXPECT_EQ(peak(out, kRate / 5, out.size()), 0.0f);

    synth->setCurrentRpm(50000.0f);
    EXPECT_EQ(synth->currentRpm(), synth->maxRpm()) << "the RPM is held to the limit";
}

TEST_F(AudioComponentsTest, SynthInfersLoadFromClimbingRpm) {
    GameObject* bike = GameObject::create("Bike");
    auto* synth = bike->addComponent<EngineSoundSynth>();
    synth->setCurrentRpm(2000.0f);
    frames(1);
    // Going from 0 to 2000 rpm within one frame is a rate of 120000 rpm/s, far above the 4000
    // rpm/s that counts as full load further down, so the load is capped at 1.
    EXPECT_EQ(synth->load(), 1.0f) << "a jump from standstill reads as a full-load rev";
    frames(20);
    EXPECT_EQ(synth->load(), 0.0f) << "a steady RPM is no load";
    for (int i = 0; i < 10; ++i) {
        // Each step adds about 66.7 rpm, so ten frames climb from 2000 to roughly 2667 rpm.
        synth->setCurrentRpm(synth->currentRpm() + 4000.0f * kFrame); // full-load climb
        frames(1);
    }
    EXPECT_NEAR(synth->load(), 1.0f, 1e-3f);
    frames(30); // the RPM holds: load falls back
    EXPECT_EQ(synth->load(), 0.0f);
    // The RPM is steady here, so inference alone would give 0; the 0.7 can only come from the
    // throttle.
    synth->setThrottle(0.7f);
    frames(1);
    EXPECT_FLOAT_EQ(synth->load(), 0.7f) << "a given throttle wins";
}

} // namespace
} // namespace engine::test
