// The mixer as a player hears it: a sound source plays a clip and the test
// stands in for the device, rendering block by block.
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Stands in for the audio device: each test sets up a SoundPlayer, pulls output from the running
// system's mixer with renderLeft, and measures the returned samples. Rendering is what moves
// playback on, so a source's time and its end follow from how many seconds the test has rendered,
// not from the clock. Clips of constant level turn a sample into a direct reading of the summed
// gain, while sines and a ramp show speed and position. The system must be started before the
// mixer is reached, and listener pause and volume are put back around each test because they
// belong to no single player.
class SoundPlayerMix : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // Some tests look for a message or count its lines, so they must start with an empty log.
        Log::clear();
        AudioSystem::start(/*headless=*/true);
        AudioListener::setPause(false);
        AudioListener::setVolume(1.0f);
    }
    void TearDown() override {
        AudioListener::setPause(false);
        AudioListener::setVolume(1.0f);
        AudioSystem::shutdown();
    }
    // Valid only between the start in SetUp and the shutdown in TearDown, as the result of
    // running() is used unchecked.
    AudioMixer& mixer() { return AudioSystem::running()->mixer(); }
};

// Length must be 1 / pitch seconds and frequency 480 * pitch, whatever the clip's own rate. At
// pitch 1.5 a 24 kHz clip advances 1.5 * 24000 / 48000 = 0.75 clip samples per output frame, so
// its 24000 samples last 32000 frames, or 0.667 s, at 720 Hz.
TEST_F(SoundPlayerMix, PitchResamplesLengthAndFrequency) {
    struct Case {
        float pitch;
        int clipRate;
        float expectSeconds;
        double expectHz;
        const char* name;
    };
    const Case cases[] = {
        {1.0f, kRate, 1.0f, 480.0, "pitch 1 plays as recorded"},
        {2.0f, kRate, 0.5f, 960.0, "pitch 2 is an octave up and half as long"},
        {0.5f, kRate, 2.0f, 240.0, "pitch 0.5 is an octave down and twice as long"},
        {1.0f, kRate / 2, 1.0f, 480.0, "a 24 kHz clip keeps its pitch on a 48 kHz mix"},
        {1.5f, kRate / 2, 1.0f / 1.5f, 720.0, "pitch and rate conversion combine"},
    };
    for (const Case& c : cases) {
        SoundPlayer player;
        player.setClip(sineClip(1.0f, 480.0f, 0.5f, c.clipRate));
        player.setPitch(c.pitch);
        player.play();
        // Longer than the slowest case, 2 s at pitch 0.5, so that each clip ends within the render
        // and isPlaying() can be expected to be false.
        const std::vector<float> out = renderLeft(mixer(), 2.5f);
        const size_t length = soundingLength(out);
        EXPECT_NEAR(static_cast<double>(length) / kRate, c.expectSeconds, 2.0 / kRate) << c.name;
        // Only the sounding part is measured; the silence after the clip has no crossings.
        EXPECT_NEAR(zeroCrossingHz(out, 0, length, kRate), c.expectHz, 0.5) << c.name;
        EXPECT_FALSE(player.isPlaying()) << c.name;
    }
}

// The expected level is the clip's 0.5 times volume, master and one-shot scale, with volume held
// to at most 1. The one-shot case gives 0.5 * 0.5 * 0.5 = 0.125.
TEST_F(SoundPlayerMix, GainFollowsVolumeMuteMasterAndOneShotScale) {
    struct Case {
        float volume;
        bool mute;
        float master;
        float oneShotScale; // < 0: play() instead of a one-shot
        float expect;
        const char* name;
    };
    const Case cases[] = {
        {1.0f, false, 1.0f, -1, 0.5f, "full volume passes the clip through"},
        {0.5f, false, 1.0f, -1, 0.25f, "half volume halves"},
        {1.0f, true, 1.0f, -1, 0.0f, "mute silences"},
        {1.0f, false, 0.5f, -1, 0.25f, "master volume scales the mix"},
        {0.5f, false, 1.0f, 0.5f, 0.125f, "a one-shot scales the source volume"},
        {2.0f, false, 1.0f, -1, 0.5f, "volume above 1 is clamped"},
    };
    for (const Case& c : cases) {
        AudioListener::setVolume(c.master);
        SoundPlayer player;
        player.setClip(constantClip(0.5f, 0.5f));
        player.setVolume(c.volume);
        player.setMute(c.mute);
        if (c.oneShotScale < 0) {
            player.play();
        } else {
            player.playOneShot(player.clip(), c.oneShotScale);
        }
        // Shorter than the 0.5 s clip, so the source must still be playing when it is checked,
        // muted or not.
        const std::vector<float> out = renderLeft(mixer(), 0.2f);
        EXPECT_NEAR(out[1000], c.expect, 1e-5f) << c.name;
        EXPECT_TRUE(player.isPlaying()) << c.name << " (muted sources still play)";
        player.stop();
    }
}

// 1.05 s of a 0.1 s clip is ten whole passes and half of the eleventh, which is why time() must
// read 0.05 and not 1.05.
TEST_F(SoundPlayerMix, LoopWrapsAndKeepsPlaying) {
    SoundPlayer player;
    // A rising ramp 0..1 over 0.1 s shows exactly where in the clip the mix is.
    std::vector<float> ramp(kRate / 10);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / static_cast<float>(ramp.size());
    player.setClip(AudioClip::fromSamples("ramp", ramp, 1, kRate));
    player.setLoop(true);
    player.play();
    const std::vector<float> out = renderLeft(mixer(), 1.05f);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_NEAR(player.time(), 0.05f, 1e-4f);
    // The very start, the first sample after a wrap, and a point inside the eighth pass: a sample
    // lost or repeated at a seam would shift the later readings.
    for (size_t at : {size_t{0}, ramp.size(), 7 * ramp.size() + 100}) {
        EXPECT_NEAR(out[at], ramp[at % ramp.size()], 1e-5f) << "sample " << at;
    }
    player.setLoop(false);
    // Half a pass, 0.05 s, is left, so 0.1 s is enough to reach the end.
    renderLeft(mixer(), 0.1f);
    EXPECT_FALSE(player.isPlaying()) << "turning loop off lets the clip end";
}

TEST_F(SoundPlayerMix, OverlappingOneShotsSumAndEndSeparately) {
    SoundPlayer player;
    const AudioClipPtr shortClip = constantClip(0.1f, 0.25f);
    const AudioClipPtr longClip = constantClip(0.3f, 0.25f);
    player.playOneShot(shortClip);
    player.playOneShot(longClip);
    player.playOneShot(longClip, 0.5f);
    const std::vector<float> out = renderLeft(mixer(), 0.2f);
    // At 50 ms all three sound: 0.25 + 0.25 + 0.125. At 150 ms the 0.1 s clip is over, which
    // leaves 0.25 + 0.125.
    EXPECT_NEAR(out[kRate / 20], 0.625f, 1e-5f) << "three voices sum";
    EXPECT_NEAR(out[kRate * 3 / 20], 0.375f, 1e-5f) << "the short one ended, the long ones go on";
    // The player has no clip of its own here; running one-shots alone make it count as playing.
    EXPECT_TRUE(player.isPlaying());
    renderLeft(mixer(), 0.2f);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(mixer().busyVoices(), 0) << "ended voices are given back";
}

TEST_F(SoundPlayerMix, OneShotDoesNotInterruptTheClip) {
    SoundPlayer player;
    player.setClip(constantClip(1.0f, 0.25f));
    player.play();
    renderLeft(mixer(), 0.1f);
    player.playOneShot(constantClip(0.1f, 0.25f));
    const std::vector<float> out = renderLeft(mixer(), 0.3f);
    // Both voices sound at first, 0.25 + 0.25; by 0.2 s the one-shot has ended and the clip is
    // alone.
    EXPECT_NEAR(out[100], 0.5f, 1e-5f);
    EXPECT_NEAR(out[kRate / 5], 0.25f, 1e-5f);
    // time() follows the clip, 0.1 s + 0.3 s, and is not moved by the one-shot.
    EXPECT_NEAR(player.time(), 0.4f, 1e-4f);
}

TEST_F(SoundPlayerMix, ListenerPauseSilencesAndResumesInPlace) {
    SoundPlayer player;
    player.setClip(constantClip(1.0f, 0.5f));
    player.play();
    renderLeft(mixer(), 0.3f);
    AudioListener::setPause(true);
    // Rendering goes on during the pause, so the unchanged time shows that the voice is held and
    // not merely muted.
    const std::vector<float> paused = renderLeft(mixer(), 0.5f);
    EXPECT_EQ(peak(paused, 0, paused.size()), 0.0f);
    EXPECT_NEAR(player.time(), 0.3f, 1e-4f) << "time stands still while paused";
    EXPECT_TRUE(player.isPlaying());
    AudioListener::setPause(false);
    // More than the 0.7 s that is left, so the end of the clip falls inside the buffer.
    const std::vector<float> resumed = renderLeft(mixer(), 1.0f);
    EXPECT_NEAR(static_cast<double>(soundingLength(resumed)) / kRate, 0.7, 1e-3) << "the rest of the clip plays";
}

TEST_F(SoundPlayerMix, SourcePauseStopAndRestart) {
    SoundPlayer player;
    player.setClip(constantClip(1.0f, 0.5f));
    player.play();
    renderLeft(mixer(), 0.4f);
    player.playOneShot(constantClip(1.0f, 0.25f));

    player.pause();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.isPaused());
    // SIZE_MAX stands for the end of the buffer, which is a temporary with no name to ask for its
    // size.
    EXPECT_EQ(peak(renderLeft(mixer(), 0.2f), 0, SIZE_MAX), 0.0f) << "the one-shot is held too";
    EXPECT_NEAR(player.time(), 0.4f, 1e-4f);

    player.unPause();
    // 0.5 from the clip plus 0.25 from the one-shot: both voices come back.
    EXPECT_NEAR(renderLeft(mixer(), 0.1f)[100], 0.75f, 1e-5f);
    EXPECT_NEAR(player.time(), 0.5f, 1e-4f);

    player.play(); // from the beginning again, as the music restart relies on
    EXPECT_EQ(player.time(), 0.0f);
    renderLeft(mixer(), 0.1f);
    EXPECT_NEAR(player.time(), 0.1f, 1e-4f);

    // Unlike pause(), stop() gives up the position. The one-shot is 1 s long and has had at most
    // 0.2 s, so the silence below shows that it is gone as well.
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.time(), 0.0f);
    EXPECT_EQ(peak(renderLeft(mixer(), 0.1f), 0, SIZE_MAX), 0.0f);
}

TEST_F(SoundPlayerMix, TimeSetsWhereTheClipPlays) {
    SoundPlayer player;
    player.setClip(constantClip(1.0f, 0.5f));
    player.setTime(0.75f); // while stopped: where play() starts
    player.play();
    EXPECT_NEAR(player.time(), 0.75f, 1e-6f);
    // Starting at 0.75 leaves a quarter of the 1 s clip to be heard.
    EXPECT_NEAR(static_cast<double>(soundingLength(renderLeft(mixer(), 1.0f))) / kRate, 0.25, 1e-3);

    player.play();
    player.setTime(0.5f); // while playing: seen at once, before the audio thread runs
    EXPECT_NEAR(player.time(), 0.5f, 1e-6f);

    // Valid times run from 0 up to, but not including, the clip's length, so 1.0 is refused too. A
    // refused value is logged and leaves the position at 0.5; the log is cleared each time so that
    // the message belongs to this value.
    for (float bad : {-0.1f, 1.0f, 7.0f, std::nanf("")}) {
        Log::clear();
        player.setTime(bad);
        EXPECT_TRUE(Log::contains("outside clip 'dc'")) << bad;
        EXPECT_NEAR(player.time(), 0.5f, 1e-6f) << bad;
    }
}

TEST_F(SoundPlayerMix, SettingsChangedWhilePlayingApplyToTheRunningVoice) {
    SoundPlayer player;
    player.setClip(sineClip(2.0f, 480.0f));
    player.play();
    renderLeft(mixer(), 0.2f);
    player.setPitch(2.0f); // the bike bends its engine pitch like this every frame
    player.setVolume(0.5f);
    const std::vector<float> out = renderLeft(mixer(), 0.2f);
    EXPECT_NEAR(player.time(), 0.6f, 1e-4f) << "0.2 s at pitch 1, then 0.2 s at pitch 2";
    // The first block is left out of both measurements, so they cover only output well after the
    // change.
    EXPECT_NEAR(zeroCrossingHz(out, kBlockFrames, out.size(), kRate), 960.0, 0.5);
    EXPECT_NEAR(peak(out, kBlockFrames, out.size()), 0.25f, 1e-3f);
}

// At pitch 0 the position never advances, so the clip cannot end. The output must be 0 and not the
// clip's sample held at a constant 0.5.
TEST_F(SoundPlayerMix, PitchZeroHoldsTheVoiceSilentInPlace) {
    SoundPlayer player;
    player.setClip(constantClip(1.0f, 0.5f));
    player.setPitch(0.0f);
    player.play();
    EXPECT_EQ(peak(renderLeft(mixer(), 0.2f), 0, SIZE_MAX), 0.0f);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.time(), 0.0f);
}

TEST_F(SoundPlayerMix, PlayWithoutClipWarnsOnce) {
    SoundPlayer player("Music");
    player.play();
    player.play();
    EXPECT_FALSE(player.isPlaying());
    const auto lines = Log::recent();
    // Counted rather than searched for, since a search could not tell one warning from two.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("'Music': play() with no clip") != std::string::npos; }),
              1);
}

} // namespace
} // namespace engine::test
