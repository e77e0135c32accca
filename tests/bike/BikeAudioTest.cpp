// The bike's sound measured as a player would hear it: the silent backend's
// mixed output is captured frame by frame and its pitch and level estimated
// from the samples (not from the values the component set).
#include "game/bike/BikeAudio.h"
#include "game/bike/BikeController.h"
#include "game/bike/RideDebug.h"
#include "game/bike/RideLink.h"
#include "game/bike/controlHub.h"
#include "game/state/GameConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/host/EngineHost.h"
#include "platform/input/Input.h"
#include "platform/kit/EngineSoundSynth.h"
#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::GameObject;
using engine::test::autocorrelationHz;
using engine::test::kRate;
using engine::test::rms;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMaxRpm = 9000;

/// A 5 s mono clip: a 300 Hz tone for its first 3 s, 500 Hz for its last 2 s, so the output tells
/// the intro (no 500 Hz) from the loop.
engine::AudioClipPtr twoToneNitro(float seconds = 5) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double hz = static_cast<double>(i) < (seconds - 2) * kRate ? 300 : 500;
        phase += hz / kRate;
        s[i] = 0.4f * static_cast<float>(std::sin(2 * 3.14159265358979 * phase));
    }
    return engine::AudioClip::fromSamples("TestNitro", std::move(s), 1, kRate);
}

class BikeAudioTest : public ::testing::Test {
protected:
    BikeAudioTest() {
        engine::Log::setEcho(false);
        engine::Log::clear();
        engine::Input::reset();
        GameConfig::resetStatics();
        RideLink::bare() = {};
        RideDebug::keys = false;
        BikeController::crashed = false;
        engine::AudioSystem::running()->setCapture([this](const float* stereo, int frames) {
            for (int i = 0; i < frames; ++i) heard.push_back(stereo[2 * i]);
        });
        GameObject::create("gameScenario")->addComponent<controlHub>();
    }
    ~BikeAudioTest() override {
        if (auto* system = engine::AudioSystem::running()) system->setCapture({});
        RideLink::bare() = {};
        BikeController::crashed = false;
        engine::Time::setTimeScale(1);
    }

    /// A bike whose controller stays off (no body): the test sets its engine RPM.
    BikeAudio* makeBike(engine::EngineTimbre timbre = engine::EngineTimbre::Twin,
                        engine::AudioClipPtr nitroClip = twoToneNitro()) {
        GameObject* root = GameObject::create("Bike" + std::to_string(bikes++));
        bike = root->addComponent<BikeController>();
        bike->MaxEngineRPM = kMaxRpm;
        auto* loop = root->addComponent<engine::AudioSource>();
        loop->setClip(engine::SoundBank::engineLoop(timbre));
        loop->setLoop(true);
        loop->setPlayOnAwake(false);
        synth = root->addComponent<engine::EngineSoundSynth>();
        synth->setTimbre(timbre);
        synth->setMaxRpm(kMaxRpm);
        synth->setEnabled(false); // a timbre takes effect when the synthesiser is enabled
        synth->setEnabled(true);
        auto* nitro = GameObject::create("NitroSound", &root->transform())->addComponent<engine::AudioSource>();
        nitro->setClip(nitroClip);
        nitro->setPlayOnAwake(false);
        audio = root->addComponent<BikeAudio>();
        audio->engineStartSound = engine::SoundBank::clip("EngineStart");
        audio->soundEngineRealistic = synth;
        audio->nitroSound = nitro;
        audio->idle = 1500;
        audio->acceleration = 3000;
        return audio;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host.engine().tick(kFrame);
    }
    /// Runs `seconds` and returns what was heard meanwhile.
    std::vector<float> listen(float seconds) {
        heard.clear();
        frames(static_cast<int>(std::lround(seconds / kFrame)));
        return heard;
    }
    static double level(const std::vector<float>& s) { return rms(s, 0, s.size()); }

    engine::EngineHost host; // silent audio whose blocks the test captures
    std::vector<float> heard;
    BikeController* bike = nullptr;
    engine::EngineSoundSynth* synth = nullptr;
    BikeAudio* audio = nullptr;
    int bikes = 0;
};

TEST(BikeAudioShape, EngineLoopPitchAndVolumeFromTheEngineRpm) {
    struct Case {
        float engineRpm, maxRpm;
        float pitch, volume;
        const char* name;
    };
    const Case cases[] = {
        {0, 9000, 1, 1, "standstill"},
        {9000, 9000, 2, 0, "at MaxEngineRPM"},
        {4500, 9000, 1.5f, 0.5f, "half way"},
        {-9000, 9000, 2, 0, "reversing counts by size"},
        {5000, 0, 1, 1, "a limit of 0 sounds like standstill, not NaN"},
        {NAN, 9000, 1, 1, "a broken RPM sounds like standstill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BikeAudio::LoopShape shape = BikeAudio::loopShape(c.engineRpm, c.maxRpm);
        EXPECT_FLOAT_EQ(shape.pitch, c.pitch);
        EXPECT_FLOAT_EQ(shape.volume, c.volume);
    }
}

TEST_F(BikeAudioTest, TheSoundRpmClimbsToJustPastItsCeilingAndFallsToIdle) {
    makeBike();
    frames(2); // creation, then the hub is found
    const float step = audio->acceleration * kFrame;
    const float ceiling = kMaxRpm * BikeAudio::kRiseCeiling;
    struct Case {
        float from;
        bool throttle, nitro, change;
        float to; // after one frame
        const char* name;
    };
    const Case cases[] = {
        {3000, true, false, false, 3000 + step, "throttle raises it"},
        {3000, false, true, false, 3000 + step, "so does nitro"},
        {ceiling, true, false, false, ceiling + step, "one more step at the ceiling"},
        {ceiling + 1, true, false, false, ceiling + 1, "above it, it holds"},
        {3000, true, false, true, 3000, "Change holds it"},
        {3000, false, false, false, 3000 - step, "let go, it falls"},
        {1500, false, false, false, 1500, "down to idle"},
        {1501, false, false, false, 1501 - step, "the last step ends just below idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideLink::bare().flags.throttle = c.throttle;
        RideLink::bare().flags.nitro = c.nitro;
        audio->Change = c.change;
        audio->rpm = c.from;
        frames(1);
        EXPECT_NEAR(audio->rpm, c.to, 1e-2f);
    }
}

TEST_F(BikeAudioTest, TheEngineNoteFollowsTheSoundRpmAndDiffersPerBike) {
    struct Case {
        engine::EngineTimbre timbre;
        float rpm;
    };
    const Case cases[] = {{engine::EngineTimbre::Twin, 3000}, {engine::EngineTimbre::Twin, 6000},
                          {engine::EngineTimbre::Single, 6000}, {engine::EngineTimbre::Four, 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EngineToneGenerator::name(c.timbre)) + " " + std::to_string(c.rpm));
        makeBike(c.timbre);
        bike->EngineRPM = kMaxRpm; // the engine loop is silent at the top: the synthesiser alone is heard
        RideLink::bare().flags.throttle = true;
        audio->Change = true;      // holds the sound RPM where the test puts it
        frames(2);
        audio->rpm = c.rpm;
        listen(0.5f);              // the glide settles
        const std::vector<float> s = listen(0.3f);
        const double expect = engine::EngineToneGenerator::firingHz(c.timbre, c.rpm);
        EXPECT_GT(level(s), 0.02);
        // Full throttle makes the second harmonic strong: the search stays inside half an octave.
        EXPECT_NEAR(autocorrelationHz(s, kRate, expect / 1.4, expect * 1.4), expect, expect * 0.02);
        engine::destroy(bike->gameObject());
        frames(2);
    }
}

TEST_F(BikeAudioTest, TheEngineLoopRisesAnOctaveAndFadesOutTowardsMaxRpm) {
    makeBike();
    RideLink::bare().isCompleted = true; // after the finish: the synthesiser is at 0 rpm, the loop alone sounds
    listen(2.5f);                        // the start sound and the loop's one-second wait
    const double base = engine::EngineToneGenerator::firingHz(engine::EngineTimbre::Twin, 1500);
    struct Case {
        float share; // of MaxEngineRPM
        double quieter; // level at most this share of the standstill level
    };
    double standstill = 0;
    for (const Case& c : {Case{0, 1.01}, Case{0.5f, 0.6}, Case{0.98f, 0.05}}) {
        SCOPED_TRACE(c.share);
        bike->EngineRPM = c.share * kMaxRpm;
        listen(0.2f);
        const std::vector<float> s = listen(0.4f);
        if (c.share == 0) standstill = level(s);
        EXPECT_LE(level(s), standstill * c.quieter);
        if (c.share < 0.9f) {
            const double expect = std::round(base) * (1 + c.share);
            EXPECT_NEAR(autocorrelationHz(s, kRate, expect / 1.8, expect * 1.8), expect, expect * 0.03);
        }
    }
    EXPECT_GT(standstill, 0.02);
}

TEST_F(BikeAudioTest, ACrashLeavesSilence) {
    makeBike();
    RideLink::bare().flags.throttle = true;
    listen(2);
    EXPECT_GT(level(listen(0.3f)), 0.02) << "riding, the engine is heard";
    BikeController::crashed = true;
    RideLink::bare().isCompleted = true; // a crash ends the ride
    listen(0.3f);
    const std::vector<float> after = listen(1);
    EXPECT_LT(engine::test::peak(after, 0, after.size()), 1e-4f);
}

TEST_F(BikeAudioTest, NitroPlaysItsIntroOnceThenLoopsTheWholeClip) {
    makeBike();
    bike->EngineRPM = kMaxRpm;
    frames(2);
    RideLink::bare().flags.nitro = true;
    // A 5 s clip held for 10 s: 0-3 s the intro (its first 3 s), then the whole clip: 3-6 s at
    // 300 Hz, 6-8 s at 500 Hz, 8-10 s at 300 Hz again.
    struct Window {
        float from, to; // seconds since nitro was pressed
        double hz;
        int stage;
    };
    const Window windows[] = {{0.5f, 2.5f, 300, 1}, {3.5f, 5.5f, 300, 2}, {6.3f, 7.7f, 500, 2}, {8.3f, 9.7f, 300, 2}};
    std::vector<float> all = listen(10);
    for (const Window& w : windows) {
        SCOPED_TRACE(w.from);
        const std::vector<float> part(all.begin() + static_cast<long>(w.from * kRate), all.begin() + static_cast<long>(w.to * kRate));
        EXPECT_NEAR(autocorrelationHz(part, kRate, 200, 700), w.hz, w.hz * 0.02);
    }
    EXPECT_EQ(audio->stepTime, 2);
    EXPECT_EQ(synth->enabled(), false) << "the synthesiser is off while nitro plays";

    RideLink::bare().flags.nitro = false;
    frames(1);
    EXPECT_EQ(audio->stepTime, 0);
    EXPECT_FALSE(audio->nitroSound->isPlaying()) << "let go, nitro stops at once";
    EXPECT_TRUE(synth->enabled());
}

TEST_F(BikeAudioTest, TheIntroIsCutOnceForTheBikeNotOnEachPress) {
    makeBike();
    frames(2);
    const engine::AudioClipPtr intro = audio->nitroIntro();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->name(), "TestNitro-sub");
    EXPECT_NEAR(intro->length(), 3, 1e-3f);
    for (int press = 0; press < 4; ++press) {
        RideLink::bare().flags.nitro = true;
        frames(30);
        EXPECT_EQ(audio->nitroSound->clip(), intro) << "press " << press << " plays the same intro";
        EXPECT_EQ(audio->stepTime, 1);
        RideLink::bare().flags.nitro = false;
        frames(2);
    }
    EXPECT_EQ(intro.use_count(), 3) << "held by the bike and the source (and here), no copies made";
}

TEST_F(BikeAudioTest, ANitroClipOfTwoSecondsOrLessPlaysItsLoopAloneWithOneMessage) {
    makeBike(engine::EngineTimbre::Twin, twoToneNitro(2.0f));
    frames(2);
    EXPECT_EQ(audio->nitroIntro(), nullptr);
    EXPECT_TRUE(engine::Log::contains("BikeAudio on 'Bike0': nitro clip 'TestNitro' is 2 s; it must be longer than 2 s"));
    RideLink::bare().flags.nitro = true;
    frames(2);
    EXPECT_EQ(audio->stepTime, 2);
    EXPECT_TRUE(audio->nitroSound->isPlaying());
    EXPECT_TRUE(audio->nitroSound->loop());
}

TEST_F(BikeAudioTest, PausingTheGameHoldsEverySoundWhereItWas) {
    makeBike();
    RideLink::bare().flags.nitro = true;
    listen(1.5f);
    const float nitroAt = audio->nitroSound->time();
    engine::Time::setTimeScale(0); // the pause panel, a rewarded video
    listen(0.2f);
    const std::vector<float> paused = listen(1);
    EXPECT_LT(engine::test::peak(paused, 0, paused.size()), 1e-4f);
    EXPECT_NEAR(audio->nitroSound->time(), nitroAt, 0.25f) << "held, not stopped";
    engine::Time::setTimeScale(1);
    const std::vector<float> resumed = listen(0.5f);
    EXPECT_GT(level(resumed), 0.05);
    EXPECT_EQ(audio->stepTime, 1) << "the intro goes on from where it was";
}

} // namespace
