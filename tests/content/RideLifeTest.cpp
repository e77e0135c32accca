// A real ride of scene 2 with everything around the bike wired: the engine is
// heard and goes silent after a crash, braking lays skid marks, the HUD shows
// the speed, a crash throws the ragdoll in the bike's skin at the bike's
// speed, and the finish plays the victory and circles the bike.
#include "SceneFixture.h"

#include "content/bikes/BikeLibrary.h"
#include "game/bike/BikeController.h"
#include "game/play/GameManager.h"
#include "game/play/SpeedoMeter.h"
#include "game/menu/MainMenu.h"
#include "game/state/GameConfig.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>
#include <vector>

namespace content_test {
namespace {

using engine::GameObject;

// Each test starts on a freshly loaded level 1 with bike 0 and a tap on the mixed sound. The tap
// appends to heard while the game runs, and loudness() empties it, runs the game and measures what
// arrived. The switches and the crash flag are static and outlive a test, so TearDown puts them
// back.
class RideLifeTest : public SceneFixture {
protected:
    void SetUp() override {
        GameConfig::musiconoff = false; // the bike alone is listened to; the music has its own test
        MainMenu::CurrentLevel = 1;
        MainMenu::CurrentBike = 0;
        load(SceneIndex::Gameplay);
        run(0.1f);
        manager = GameManager::instance.get();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(bike(), nullptr);
        // The samples are interleaved, so frame i has its left sample at 2 * i and its right at 2
        // * i + 1; only the left is kept. The callback holds this, which is why TearDown replaces
        // it before the fixture is destroyed.
        engine::AudioSystem::running()->setCapture([this](const float* stereo, int frames) {
            for (int i = 0; i < frames; ++i) heard.push_back(stereo[2 * i]);
        });
    }
    void TearDown() override {
        if (auto* audio = engine::AudioSystem::running()) audio->setCapture({});
        BikeController::crashed = false;
        GameConfig::musiconoff = true;
    }
    // Root mean square of the left channel over the next seconds of play, so a call also moves the
    // ride on by that long. Squaring keeps opposite samples from cancelling: 0.1 and -0.1 give
    // 0.1, not 0. No samples at all reads as 0.
    double loudness(float seconds) {
        heard.clear();
        run(seconds);
        double sum = 0;
        for (float s : heard) sum += static_cast<double>(s) * s;
        return heard.empty() ? 0 : std::sqrt(sum / static_cast<double>(heard.size()));
    }
    // Counts objects at the top level of the active scene only; one parented under another object
    // is not found here.
    int roots(const std::string& name) const {
        int n = 0;
        engine::Scene& scene = engine::Engine::current().activeScene();
        for (size_t i = 0; i < scene.rootCount(); ++i) n += scene.root(i)->name() == name;
        return n;
    }
    // A missing object or one without a Text gives a marker string, so a comparison fails with a
    // readable message instead of dereferencing null.
    std::string text(const char* path) const {
        GameObject* o = GameObject::find(path);
        return o && o->getComponent<engine::Text>() ? o->getComponent<engine::Text>()->text() : "<missing>";
    }

    GameManager* manager = nullptr;
    std::vector<float> heard;
};

TEST_F(RideLifeTest, RidingIsHeardSkidsAreLaidAndTheHudShowsTheSpeed) {
    manager->isThrottledefine(true);
    EXPECT_GT(loudness(3), 0.01) << "the engine is heard";
    EXPECT_GT(bike()->bikeSpeed, 20);
    const SpeedoMeter* meter = manager->speedoMeter->getComponent<SpeedoMeter>();
    // The expected labels come from the meter's own formatters, so this checks that the HUD shows
    // the meter's current values, whatever their format.
    EXPECT_EQ(text("Canvas/HUDPanel/Speed"), SpeedoMeter::speedLabel(meter->speed));
    EXPECT_EQ(text("Canvas/HUDPanel/Rpm"), SpeedoMeter::rpmLabel(meter->RPM));
    EXPECT_NEAR(meter->speed, bike()->bikeSpeed, 1) << "a physics step behind at most";
    EXPECT_EQ(roots("SkidMark(Clone)"), 0) << "no marks under throttle";
    manager->isThrottledefine(false);
    manager->isbrakedefine(true);
    run(0.6f);
    EXPECT_GT(roots("SkidMark(Clone)"), 3) << "the sliding rear wheel lays marks";
    // The brake is let go first, so the wait that follows is for the marks already laid.
    manager->isbrakedefine(false);
    run(3.5f);
    EXPECT_EQ(roots("SkidMark(Clone)"), 0) << "and they fade away";
}

TEST_F(RideLifeTest, ACrashThrowsTheRagdollAndTheEngineFallsSilent) {
    manager->isThrottledefine(true);
    run(2);
    // Read before the crash is set off, as the riding speed the ragdoll is measured against: at 20
    // m/s the hips must still move faster than 14.
    const engine::Vector3 velocity = bike()->m_body->velocity();
    BikeController::crashed = true;
    ASSERT_TRUE(manager->endRide(GameManager::RideEnding::Crash));
    run(0.05f);
    GameObject* ragdoll = GameObject::find("Ragdoll(Clone)");
    ASSERT_NE(ragdoll, nullptr) << "a crash throws the ragdoll";
    EXPECT_EQ(roots("Ragdoll(Clone)"), 1) << "once";
    EXPECT_FALSE(bike()->charactor->activeSelf()) << "the riding rider is gone from the bike";
    auto* body = ragdoll->findChild("Hips")->getComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->velocity().magnitude(), velocity.magnitude() * 0.7f) << "thrown at the bike's speed";
    const engine::Color suit = content::BikeLibrary::shipped(0)->rider.suit;
    const engine::Color worn = ragdoll->findChild("Hips/Spine/Look")->getComponent<engine::MeshRenderer>()->sharedMaterial()->color;
    EXPECT_NEAR(worn.r, suit.r, 1e-3f);
    EXPECT_NEAR(worn.b, suit.b, 1e-3f);
    // Called only to let the time pass; its result is dropped. The next call clears the buffer, so
    // silence is measured from about 1.55 to 2.55 seconds after the crash.
    loudness(1.5f); // the crash itself
    EXPECT_LT(loudness(1), 1e-4) << "then the engine is silent";
    EXPECT_TRUE(GameObject::find("aroundCamera")->activeSelf()) << "the orbit camera takes over";
}

TEST_F(RideLifeTest, TheFinishPlaysTheVictoryAndTheOrbitCirclesTheBike) {
    manager->isThrottledefine(true);
    ASSERT_TRUE(runUntil([&] { return manager->isCompleted; }, 40)) << "level 1 ridden to its finish";
    run(1.5f);
    GameObject* winner = bike()->charactorWin.get();
    ASSERT_TRUE(winner->activeInHierarchy()) << "the celebrating rider is on the bike";
    EXPECT_EQ(winner->getComponent<engine::Animator>()->currentStateName(), "Win2") << "the first finish after start";
    GameObject* around = GameObject::find("aroundCamera");
    ASSERT_TRUE(around->activeSelf());
    EXPECT_EQ(engine::Camera::main(), around->getComponent<engine::Camera>());
    const engine::Vector3 before = around->transform().forward();
    run(1);
    // The dot product of two unit directions is the cosine of the angle between them, so below
    // 0.99 the view has turned by more than about 8 degrees in the second.
    EXPECT_LT(engine::Vector3::dot(before, around->transform().forward()), 0.99f) << "it circles";
    const engine::Vector3 at = around->transform().position(), target = bike()->transform().position();
    // Six metres along the view, which looks down onto the bike from the riding camera's height.
    const float down = around->transform().forward().y;
    // The view direction has length 1, so its level part is sqrt(1 - down * down). With down at
    // -0.6 that is 0.8, and the camera stands 4.8 of its 6 metres away over the ground.
    EXPECT_NEAR(std::hypot(at.x - target.x, at.z - target.z), 6 * std::sqrt(1 - down * down), 0.05f);
    EXPECT_LT(down, -0.2f);
}

TEST_F(RideLifeTest, TheMusicStepsBackUnderTheFinishVoice) {
    // SetUp loaded the level with the music off; it is switched on here in mid-ride, without
    // another load, and given half a second to start.
    GameConfig::musiconoff = true;
    engine::AudioSource* music = manager->gamePlayeAudio.get();
    engine::AudioSource* voice = manager->GoodJobSound.get();
    ASSERT_TRUE(music && voice);
    run(0.5f);
    for (const auto& sting : {manager->CompleteSound, manager->FailedSound, manager->GoodJobSound, manager->FireWorkSound,
                              manager->chechkpointsound, manager->CoinSound, manager->buttonsound}) {
        EXPECT_FALSE(sting->isPlaying()) << sting->gameObject()->name() << " waits for its moment, not the level start";
    }
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 1);
    voice->play();
    run(0.4f);
    EXPECT_NEAR(music->volume(), 0.3f, 1e-3f) << "under the voice";
    // Waits for the voice itself to end, so the check does not depend on the clip's exact length.
    ASSERT_TRUE(runUntil([&] { return !voice->isPlaying(); }, 5));
    run(0.4f);
    EXPECT_FLOAT_EQ(music->volume(), 1) << "and back after it";
}

TEST_F(RideLifeTest, TheSoundAndMusicSwitchesEachSilenceTheirOwn) {
    struct Case {
        bool sound, music;
        bool heard;
        const char* name;
    };
    const Case cases[] = {
        {false, true, true, "sound off, music on: the music plays on"},
        {false, false, false, "both off: silence"},
        {true, false, true, "music off: the game is still heard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameConfig::soundonoff = c.sound;
        GameConfig::musiconoff = c.music;
        load(SceneIndex::Gameplay); // the level start applies the switches
        // The load replaced the scene, so the pointer taken in SetUp must be fetched again before
        // use.
        manager = GameManager::instance.get();
        manager->isThrottledefine(true);
        run(1.5f);
        const double level = loudness(1);
        if (c.heard) EXPECT_GT(level, 0.005);
        else EXPECT_EQ(level, 0);
        // Follows the music switch alone: in the first case the sound is off and the music must
        // still be playing.
        EXPECT_EQ(manager->gamePlayeAudio->isPlaying(), c.music);
    }
    // TearDown does not restore the sound switch or the listener's pause, so they are put back
    // here for the tests that follow.
    GameConfig::soundonoff = true;
    engine::AudioListener::setPause(false);
}

} // namespace
} // namespace content_test
