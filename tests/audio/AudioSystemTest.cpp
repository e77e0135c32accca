// Only the engine host (or a test that asks for it) makes the audio system:
// sounds asked for without one are refused with one message and never bring a
// mixer into being, and the listener keeps its values across runs.
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/kit/EngineSoundSynth.h"
#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        AudioSystem::shutdown();
    }
    void TearDown() override {
        AudioSystem::shutdown();
        AudioListener::setPause(false);
        AudioListener::setVolume(1.0f);
    }
};

TEST_F(AudioSystemTest, SoundsWithoutASystemAreRefusedAndMakeNone) {
    SoundPlayer player("Horn");
    player.setClip(constantClip(0.5f, 0.1f));
    player.play();
    player.playOneShot(constantClip(0.1f, 0.1f));
    player.play();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(AudioSystem::running(), nullptr) << "no mixer is made on first use";
    ASSERT_EQ(Log::recent().size(), 1u) << "one message per player";
    EXPECT_TRUE(Log::contains("audio source 'Horn': no audio system is running (the engine host starts it); 'dc' is not played"));

    // A host without audio: a scene's sources and the engine sound stay silent, and say so.
    EngineHost host(EngineHostOptions{.audio = false});
    Log::clear();
    GameObject* bike = GameObject::create("Bike");
    bike->setActive(false);
    auto* music = bike->addComponent<AudioSource>();
    music->setClip(constantClip(1.0f, 0.1f));
    bike->addComponent<EngineSoundSynth>();
    bike->setActive(true);
    host.engine().tick(1.0f / 60.0f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(AudioSystem::running(), nullptr);
    EXPECT_TRUE(Log::contains("audio source 'Bike': no audio system is running"));
    EXPECT_TRUE(Log::contains("EngineSoundSynth on 'Bike': no audio system is running (the engine host starts it)"));
}

TEST_F(AudioSystemTest, TheListenerKeepsItsValuesBetweenSystems) {
    AudioListener::setVolume(0.25f);
    AudioListener::setPause(true);
    EXPECT_EQ(AudioSystem::running(), nullptr) << "the listener makes no mixer either";
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    EXPECT_TRUE(AudioListener::pause());

    AudioSystem::start(/*headless=*/true);
    EXPECT_FLOAT_EQ(AudioSystem::running()->mixer().masterVolume(), 0.25f) << "the new mixer hears what was set before";
    EXPECT_TRUE(AudioSystem::running()->mixer().paused());
    AudioSystem::running()->mixer().setMasterVolume(0.75f);
    AudioSystem::running()->mixer().setPaused(false);
    AudioSystem::shutdown();

    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.75f) << "the mixer's last values outlive it";
    EXPECT_FALSE(AudioListener::pause());
    EngineHost host;
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.75f);
    EXPECT_FLOAT_EQ(AudioSystem::running()->mixer().masterVolume(), 0.75f);
}

} // namespace
} // namespace engine::test
