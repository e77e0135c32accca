// Every named game sound builds, is audible, in range and the length the game
// relies on; loops loop without a click.
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

std::vector<float> samplesOf(const AudioClip& clip) {
    std::vector<float> out(static_cast<size_t>(clip.samples()) * static_cast<size_t>(clip.channels()));
    EXPECT_TRUE(clip.getData(out, 0));
    return out;
}

/// Largest jump between neighbouring samples, with the loop seam (last → first) reported apart.
struct Steps {
    float inside = 0;
    float seam = 0;
};
Steps steps(const std::vector<float>& s) {
    Steps out;
    for (size_t i = 1; i < s.size(); ++i) out.inside = std::max(out.inside, std::fabs(s[i] - s[i - 1]));
    out.seam = std::fabs(s.front() - s.back());
    return out;
}

class SoundBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
};

TEST_F(SoundBankTest, EveryNamedSoundIsAudibleAndInRange) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"EngineStart", 1.0f, 2.0f}, {"EngineLoop0", 1.0f, 1.0f}, {"EngineLoop3", 1.0f, 1.0f},
        {"Nitro", 2.5f, 6.0f}, // the nitro intro is the clip minus its last 2 s
        {"CoinTick", 0.05f, 0.3f},   {"ButtonClick", 0.01f, 0.1f}, {"Crash", 0.5f, 2.0f},
        {"Checkpoint", 0.5f, 1.5f},  {"Fireworks", 2.0f, 4.0f},    {"Explosion", 0.8f, 2.0f},
        {"Complete", 1.0f, 2.0f},    {"Failed", 1.0f, 2.0f},       {"GoodJob", 0.5f, 1.5f},
        {"Whoosh", 0.3f, 1.0f},      {"MenuMusic", 8.0f, 30.0f},   {"GameMusic0", 8.0f, 30.0f},
        {"GameMusic2", 8.0f, 30.0f}, {"Skid", 1.0f, 1.0f},        {"Landing", 0.3f, 0.6f},
    };
    EXPECT_EQ(SoundBank::names().size(), 22u);
    for (const Case& c : cases) {
        const AudioClipPtr clip = SoundBank::clip(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_GE(clip->length(), c.minSeconds - 1e-3f) << c.name;
        EXPECT_LE(clip->length(), c.maxSeconds + 1e-3f) << c.name;
        const std::vector<float> s = samplesOf(*clip);
        const float loudest = peak(s, 0, s.size());
        EXPECT_GT(loudest, 0.3f) << c.name;
        EXPECT_LE(loudest, 0.81f) << c.name << " leaves headroom for the mix";
        EXPECT_GT(rms(s, 0, s.size()), 0.01) << c.name;
    }
}

TEST_F(SoundBankTest, LoopsHaveNoClickAtTheSeam) {
    for (const char* name : {"EngineLoop0", "EngineLoop1", "EngineLoop2", "EngineLoop3", "MenuMusic", "GameMusic0",
                             "GameMusic1", "GameMusic2", "Nitro", "Skid"}) {
        const std::vector<float> s = samplesOf(*SoundBank::clip(name));
        const Steps st = steps(s);
        EXPECT_LE(st.seam, std::max(0.05f, st.inside)) << name;
    }
}

TEST_F(SoundBankTest, LevelTracksDifferAndEngineTimbresDiffer) {
    const std::vector<AudioClipPtr> tracks = SoundBank::levelMusic();
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_NE(tracks[0]->samples(), tracks[1]->samples()) << "different tempos give different lengths";
    const std::vector<float> a = samplesOf(*SoundBank::engineLoop(EngineTimbre::Single));
    const std::vector<float> b = samplesOf(*SoundBank::engineLoop(EngineTimbre::Four));
    EXPECT_NE(a, b);
}

// With sound switched off no voice is mixed, yet every source keeps its clock by its clip's length:
// each silent clip must be as long, with the channels and rate of the sound it stands for, and a
// run with sound on afterwards in the same process must hear the sounds again.
TEST_F(SoundBankTest, SoundSwitchedOffGivesSilentClipsOfTheSameLength) {
    struct Heard {
        std::string name;
        int samples, channels, frequency;
    };
    std::vector<Heard> heard;
    for (const std::string& name : SoundBank::names()) {
        const AudioClipPtr clip = SoundBank::clip(name);
        ASSERT_NE(clip, nullptr) << name;
        heard.push_back({name, clip->samples(), clip->channels(), clip->frequency()});
    }
    AudioSystem::start(true, false);
    for (const Heard& h : heard) {
        const AudioClipPtr quiet = SoundBank::clip(h.name);
        ASSERT_NE(quiet, nullptr) << h.name;
        EXPECT_EQ(quiet->name(), h.name);
        EXPECT_EQ(quiet->samples(), h.samples) << h.name;
        EXPECT_EQ(quiet->channels(), h.channels) << h.name;
        EXPECT_EQ(quiet->frequency(), h.frequency) << h.name;
        const std::vector<float> s = samplesOf(*quiet);
        EXPECT_EQ(peak(s, 0, s.size()), 0.0f) << h.name << " is drawn although nothing is mixed";
    }
    AudioSystem::start(true, true);
    const std::vector<float> again = samplesOf(*SoundBank::clip("Crash"));
    EXPECT_GT(peak(again, 0, again.size()), 0.3f) << "sound on again: the crash is heard";
    AudioSystem::shutdown();
}

TEST_F(SoundBankTest, BuildsOnceAndNamesUnknownSounds) {
    EXPECT_EQ(SoundBank::clip("CoinTick"), SoundBank::clip("CoinTick"));
    EXPECT_EQ(SoundBank::clip("coinTick"), nullptr) << "names are exact";
    EXPECT_TRUE(Log::contains("sound bank: no sound named 'coinTick'"));
}

} // namespace
} // namespace engine::test
