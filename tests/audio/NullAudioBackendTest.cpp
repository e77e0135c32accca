// Without a device the game's sounds still start, run and end on time.
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace engine::test {
namespace {

class NullAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        AudioSystem::start(/*headless=*/true);
    }
    void TearDown() override {
        AudioListener::setPause(false);
        AudioSystem::shutdown();
    }
    static void frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) AudioSystem::running()->advance(seconds);
    }
};

TEST_F(NullAudioBackendTest, HeadlessRunSaysSoInOneLine) {
    EXPECT_STREQ(AudioSystem::running()->backendName(), "null");
    EXPECT_TRUE(Log::contains("audio: headless run, sound is off"));
    EXPECT_EQ(Log::recent().size(), 1u);
}

TEST_F(NullAudioBackendTest, TimeAdvancesWithFramesAndClipsEnd) {
    SoundPlayer player;
    player.setClip(sineClip(1.0f, 440.0f, 0.5f, 44100));
    player.play();
    frames(30);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_NEAR(player.time(), 0.5f, 1e-4f);
    frames(29);
    EXPECT_TRUE(player.isPlaying());
    frames(2);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(NullAudioBackendTest, OddFrameTimesCarryTheirFractions) {
    SoundPlayer player;
    player.setClip(constantClip(20.0f, 0.1f));
    player.play();
    frames(700, 1.0f / 70.0f); // 685.714... frames at 48 kHz each: nothing may be lost
    EXPECT_NEAR(player.time(), 700.0f / 70.0f, 1e-3f);
}

TEST_F(NullAudioBackendTest, ListenerPauseStopsTheClockHeadless) {
    SoundPlayer player;
    player.setClip(constantClip(1.0f, 0.1f));
    player.play();
    frames(12);
    AudioListener::setPause(true);
    frames(120);
    EXPECT_NEAR(player.time(), 0.2f, 1e-4f);
    AudioListener::setPause(false);
    frames(6);
    EXPECT_NEAR(player.time(), 0.3f, 1e-4f);
}

TEST_F(NullAudioBackendTest, PauseAndVolumeOutliveADeviceRestart) {
    AudioListener::setPause(true);
    AudioListener::setVolume(0.3f);
    AudioSystem::start(/*headless=*/true);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    AudioListener::setVolume(1.0f);
}

TEST_F(NullAudioBackendTest, RestartEndsOldVoicesWithoutTouchingNewOnes) {
    SoundPlayer before;
    before.setClip(constantClip(1.0f, 0.1f));
    before.play();
    AudioSystem::start(/*headless=*/true);
    EXPECT_FALSE(before.isPlaying()) << "the old device's voices are gone";
    SoundPlayer after;
    after.setClip(constantClip(1.0f, 0.1f));
    after.play();
    before.stop(); // its handle names the same slot and generation in the new mixer
    before.setVolume(0.0f);
    EXPECT_TRUE(after.isPlaying());
    frames(6);
    EXPECT_NEAR(after.time(), 0.1f, 1e-4f);
}

TEST_F(NullAudioBackendTest, NoDeviceFallsBackToSilenceWithOneWarning) {
    // SDL's dummy driver list has no such device, so opening it fails the way a machine without sound does.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::clear();
    AudioSystem::start(/*headless=*/false);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_STREQ(AudioSystem::running()->backendName(), "null");
    const auto lines = Log::recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the game runs silent"), std::string::npos) << lines[0];
    SoundPlayer player;
    player.setClip(constantClip(0.5f, 0.1f));
    player.play();
    frames(60);
    EXPECT_FALSE(player.isPlaying()) << "the silent game still keeps sound time";
}

TEST_F(NullAudioBackendTest, SdlDeviceRunsTheMixerOnItsOwnThread) {
    // SDL's dummy driver consumes audio in real time on SDL's audio thread, as a sound card would.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem::start(/*headless=*/false);
    unsetenv("SDL_AUDIODRIVER");
    if (std::string(AudioSystem::running()->backendName()) != "sdl") GTEST_SKIP() << "SDL has no dummy audio driver";
    SoundPlayer player;
    player.setClip(constantClip(0.1f, 0.1f));
    player.play();
    // Poll for progress only; how long the device takes is not what this checks.
    for (int i = 0; i < 500 && player.isPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        AudioSystem::running()->advance(0.0f);
    }
    EXPECT_FALSE(player.isPlaying()) << "the device thread played the clip to its end";
    EXPECT_EQ(AudioSystem::running()->mixer().busyVoices(), 0);
}

} // namespace
} // namespace engine::test
