// The mixer's voice bookkeeping and its hand-off between the game thread and
// the audio thread.
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace engine::test {
namespace {

// Drives an AudioMixer with no device behind it. The tests start voices, command them through the
// returned handles, and mostly play the audio thread themselves by calling render() and then
// collect() before reading state. One test moves rendering to a real second thread, and the last
// one runs two mixers side by side, one rendering and one only advancing silently, and demands
// identical positions. A handle can outlive its voice, so stale and refused handles are part of
// what is exercised.
VoiceStart clipVoice(const AudioClipPtr& clip, float gain = 1.0f, bool loop = false) {
    VoiceStart start;
    start.samples = clip->snapshot();
    start.settings.gain = gain;
    start.settings.loop = loop;
    return start;
}

/// Writes a constant into both channels; counts how often it ran.
struct ConstantGenerator : VoiceGenerator {
    float value = 0.25f;
    // A plain int is enough because the tests using this generator render on their own thread.
    int calls = 0;
    void render(float* out, int frames, int) override {
        // The buffer is interleaved stereo, so a block of n frames holds 2n floats.
        std::fill_n(out, frames * 2, value);
        ++calls;
    }
};

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    AudioMixer mixer{kRate};
};

TEST_F(AudioMixerTest, StaleHandleNeverReachesTheNextVoiceInItsSlot) {
    const AudioClipPtr clip = constantClip(1.0f, 0.5f);
    const VoiceHandle first = mixer.start(clipVoice(clip));
    mixer.stop(first);
    EXPECT_FALSE(mixer.state(first).active) << "stopped at once, before the audio thread ran";
    const VoiceHandle second = mixer.start(clipVoice(clip, 0.5f));
    // If the slot were not reused, the stale commands below would have no second voice to hit and
    // the test would prove nothing.
    ASSERT_EQ(second.slot, first.slot) << "the slot is reused";
    mixer.set(first, VoiceSettings{1.0f, 1.0f, false, true}); // would pause at full gain
    mixer.seek(first, 40000);
    mixer.stop(first);
    const std::vector<float> out = renderLeft(mixer, 0.1f);
    // The second voice plays 0.5 at gain 0.5, which gives 0.25. A leaked set() would show as 0.5,
    // or as silence from its pause flag.
    EXPECT_NEAR(out[100], 0.25f, 1e-6f);
    EXPECT_TRUE(mixer.state(second).active);
    // 0.1 s is 4800 frames from the start; a leaked seek would put the voice near 44800.
    EXPECT_NEAR(mixer.state(second).frame, 4800.0, 1e-6);
}

TEST_F(AudioMixerTest, FullPoolDropsNewVoicesWithOneWarning) {
    const AudioClipPtr clip = constantClip(1.0f, 0.001f);
    std::vector<VoiceHandle> voices;
    // Nothing is rendered in this test, so no voice can run out and the pool stays full until one
    // is stopped.
    for (int i = 0; i < AudioMixer::kVoices; ++i) voices.push_back(mixer.start(clipVoice(clip)));
    EXPECT_FALSE(mixer.start(clipVoice(clip)).valid());
    EXPECT_FALSE(mixer.start(clipVoice(clip)).valid());
    const auto lines = Log::recent();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("voices are busy") != std::string::npos; }),
              1);
    // Stopping frees the slot at once, with no render() or collect() in between.
    mixer.stop(voices.front());
    EXPECT_TRUE(mixer.start(clipVoice(clip)).valid());
}

TEST_F(AudioMixerTest, GeneratorVoicePlaysUntilStoppedAndPausesWithTheListener) {
    auto generator = std::make_shared<ConstantGenerator>();
    VoiceStart start;
    start.generator = generator;
    start.settings.gain = 0.5f;
    const VoiceHandle voice = mixer.start(start);
    // Sample 90000 lies 1.875 s in. A generator has no end of its own, so it still gives 0.25 at
    // gain 0.5, which is 0.125.
    EXPECT_NEAR(renderLeft(mixer, 2.0f)[90000], 0.125f, 1e-6f);
    EXPECT_TRUE(mixer.state(voice).active);

    mixer.setPaused(true);
    const int callsBefore = generator->calls;
    EXPECT_EQ(peak(renderLeft(mixer, 0.1f), 0, SIZE_MAX), 0.0f);
    EXPECT_EQ(generator->calls, callsBefore) << "a paused listener does not run generators";
    // The pause is lifted before the stop, so the silence checked next comes from the stop.
    mixer.setPaused(false);

    mixer.stop(voice);
    EXPECT_EQ(peak(renderLeft(mixer, 0.1f), 0, SIZE_MAX), 0.0f);
    EXPECT_EQ(mixer.busyVoices(), 0);
}

TEST_F(AudioMixerTest, TheListenerPauseHoldsEveryVoiceButThoseThatIgnoreIt) {
    VoiceStart effect = clipVoice(constantClip(2.0f, 0.2f), 1.0f);
    VoiceStart music = clipVoice(constantClip(2.0f, 0.1f), 1.0f);
    music.settings.loop = true;
    music.settings.ignoreListenerPause = true;
    const VoiceHandle playing = mixer.start(music);
    const float alone = renderLeft(mixer, 0.1f).back();
    const VoiceHandle held = mixer.start(effect);
    // Music at 0.1 and effect at 0.2 add up to three times the music alone, so passing twice its
    // level proves that both sound.
    EXPECT_GT(renderLeft(mixer, 0.2f).back(), alone * 2);
    mixer.setPaused(true); // sound switched off, music on
    const std::vector<float> out = renderLeft(mixer, 0.5f);
    EXPECT_GT(alone, 0.01f);
    // The middle sample lies 0.25 s after the pause, well clear of any change of level at its
    // start.
    EXPECT_NEAR(out[out.size() / 2], alone, 1e-5f) << "the music alone sounds";
    EXPECT_NEAR(mixer.state(held).frame, 0.2 * kRate, kBlockFrames) << "the effect holds its place";
    // The music has run for 0.1 + 0.2 + 0.5 s, while the effect stopped counting after its 0.2 s;
    // both may be off by one 480-frame block.
    EXPECT_NEAR(mixer.state(playing).frame, 0.8 * kRate, kBlockFrames) << "the music goes on";
    mixer.advanceSilently(kRate / 2);
    mixer.collect();
    EXPECT_NEAR(mixer.state(held).frame, 0.2 * kRate, kBlockFrames) << "the silent clock holds it too";
    // Another half second brings the music to 1.3 s, still inside its 2 s clip, so the loop has
    // not wrapped the position.
    EXPECT_NEAR(mixer.state(playing).frame, 1.3 * kRate, kBlockFrames);
    mixer.setPaused(false);
}

TEST_F(AudioMixerTest, VolumeChangesRampInsteadOfJumping) {
    const VoiceHandle voice = mixer.start(clipVoice(constantClip(1.0f, 1.0f), 1.0f));
    renderLeft(mixer, 0.01f);
    mixer.set(voice, VoiceSettings{0.0f, 1.0f, false, false});
    const std::vector<float> out = renderLeft(mixer, 0.02f);
    for (size_t i = 1; i < out.size(); ++i) {
        // A straight ramp from 1 to 0 over one 480-frame block moves about 0.0021 per sample; the
        // limit is twice that, and a sudden cut would step by 1.
        ASSERT_LE(std::fabs(out[i] - out[i - 1]), 2.0f / kBlockFrames) << "step at " << i;
    }
    EXPECT_EQ(out.back(), 0.0f);
}

TEST_F(AudioMixerTest, AudioThreadAndGameThreadShareVoicesSafely) {
    // The device thread renders without pause while the game starts, changes
    // and stops voices; built with a thread sanitizer this also checks the hand-off.
    const AudioClipPtr clip = constantClip(0.01f, 0.01f);
    std::atomic<bool> running{true};
    std::thread device([&] {
        std::vector<float> block(2 * 256);
        while (running.load()) mixer.render(block.data(), 256);
    });
    std::vector<VoiceHandle> live;
    for (int round = 0; round < 4000; ++round) {
        // Every third voice loops and never ends by itself. The others are shorter than two device
        // blocks, so they run out on the audio thread while this thread is still commanding them.
        live.push_back(mixer.start(clipVoice(clip, 0.5f, round % 3 == 0)));
        mixer.set(live.back(), VoiceSettings{0.25f, 1.5f, round % 3 == 0, false});
        // One voice is stopped for every two started, so 2000 handles are left at the end. Many
        // may name voices that have ended or were never granted, and set(), stop() and state()
        // must accept them all.
        if (round % 2 == 0) {
            mixer.stop(live.front());
            live.erase(live.begin());
        }
        mixer.collect();
        for (const VoiceHandle& v : live) (void)mixer.state(v);
    }
    // Looping voices have to be stopped explicitly, or the busy count below could not reach zero.
    for (const VoiceHandle& v : live) mixer.stop(v);
    running.store(false);
    // The device thread must be finished before this thread calls render() itself.
    device.join();
    std::vector<float> block(2 * 256);
    // The device may have quit before acting on the last stops, so one more block is rendered and
    // collected before counting.
    mixer.render(block.data(), 256);
    mixer.collect();
    EXPECT_EQ(mixer.busyVoices(), 0);
    EXPECT_EQ(peak(std::vector<float>(block.begin(), block.end()), 0, block.size()), 0.0f);
}

// With sound switched off the mixer only moves its voices on: every clip must start, loop, seek,
// pause and end on the very frames the mix reaches, so a game reading isPlaying() or time() sees
// the same thing with sound and without.
TEST_F(AudioMixerTest, SilentAdvanceKeepsEveryVoiceWhereTheMixWouldHaveIt) {
    AudioMixer silent{kRate};
    const AudioClipPtr shortClip = sineClip(0.37f, 300.0f, 0.5f, 44100); // another rate: a fractional step
    const AudioClipPtr loopClip = constantClip(0.21f, 0.2f);
    ConstantGenerator mixedTone, silentTone;
    // Long enough that a voice started late in it crosses 2^21 frames, where the spacing of doubles doubles.
    const AudioClipPtr longClip = constantClip(48.0f, 0.1f, 44100);
    // Starts the same voice in both mixers and returns the handles as a pair, rendering mixer
    // first.
    auto startBoth = [&](const AudioClipPtr& clip, float pitch, bool loop, double from = 0) {
        VoiceStart start = clipVoice(clip, 0.5f, loop);
        start.settings.pitch = pitch;
        start.startFrame = from;
        return std::make_pair(mixer.start(start), silent.start(start));
    };
    std::vector<std::pair<VoiceHandle, VoiceHandle>> voices = {startBoth(shortClip, 1.37f, false),
                                                               startBoth(loopClip, 0.73f, true),
                                                               startBoth(shortClip, 0.5f, false)};
    VoiceStart tone;
    // The generators are locals, so the shared pointer gets a deleter that does nothing.
    tone.generator = std::shared_ptr<VoiceGenerator>(&mixedTone, [](VoiceGenerator*) {});
    const VoiceHandle mixedGenerator = mixer.start(tone);
    tone.generator = std::shared_ptr<VoiceGenerator>(&silentTone, [](VoiceGenerator*) {});
    const VoiceHandle silentGenerator = silent.start(tone);

    std::vector<float> block(2 * 800);
    // 512 + 288 is 800 frames, one 1/60 s tick; the list repeats every five rounds and covers 2149
    // frames.
    const int blockFrames[] = {512, 288, 800, 512, 37}; // the null backend's blocks, and odd ones
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto both = [&](auto command) {
            for (auto& [a, b] : voices) {
                command(mixer, a);
                command(silent, b);
            }
        };
        if (round == 10) both([](AudioMixer& m, VoiceHandle v) { m.seek(v, 1234.5); });
        // Looping is switched on for voices that started without it, so they wrap instead of
        // ending until round 33 switches it off again.
        if (round == 20) both([](AudioMixer& m, VoiceHandle v) { m.set(v, VoiceSettings{0.5f, 2.1f, true, false}); });
        if (round == 30) both([](AudioMixer& m, VoiceHandle v) { m.set(v, VoiceSettings{0.5f, 2.1f, true, true}); });
        if (round == 33) both([](AudioMixer& m, VoiceHandle v) { m.set(v, VoiceSettings{0.5f, 0.9f, false, false}); });
        mixer.setPaused(round >= 40 && round < 44);
        silent.setPaused(round >= 40 && round < 44);
        if (round == 50) voices.push_back(startBoth(loopClip, 1.0f, false));
        // Round 36 comes before round 50, so this voice is voices[3] and the one above becomes
        // voices[4]. It starts about 2000 frames short of 2^21 and moves about 1.26 clip frames
        // per output frame, so it crosses before the listener pause at round 40.
        if (round == 36) voices.push_back(startBoth(longClip, 1.37f, true, 2097152.0 - 2000.25));
        const int frames = blockFrames[round % 5];
        mixer.render(block.data(), frames);
        silent.advanceSilently(frames);
        mixer.collect();
        silent.collect();
        for (const auto& [a, b] : voices) {
            EXPECT_EQ(silent.state(b).active, mixer.state(a).active);
            // The positions are compared as exact doubles, so a silent walk that rounds even once
            // differently from the mix fails.
            EXPECT_EQ(silent.state(b).frame, mixer.state(a).frame) << "to the last bit";
        }
        EXPECT_EQ(silent.state(silentGenerator).active, mixer.state(mixedGenerator).active);
        EXPECT_EQ(silent.busyVoices(), mixer.busyVoices());
    }
    // The first voice loses its loop at round 33 and runs out a few rounds later.
    EXPECT_FALSE(mixer.state(voices[0].first).active) << "the walk saw a voice end";
    // The voice started in round 50 has played 4298 of its 10080 frames by the end.
    EXPECT_TRUE(mixer.state(voices[4].first).active) << "and one still sounding";
    EXPECT_GT(mixer.state(voices[3].first).frame, 2097152.0) << "the long voice crossed 2^21 frames";
    EXPECT_GT(mixedTone.calls, 0);
    EXPECT_EQ(silentTone.calls, 0) << "no samples are made with sound off";
}

} // namespace
} // namespace engine::test
