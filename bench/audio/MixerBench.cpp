// Cost of mixing: CPU time to produce one second of audio, which must be a
// small fraction of that second on the audio thread.
#include "platform/audio/AudioMixer.h"
#include "platform/audio/EngineToneGenerator.h"
#include "platform/audio/SoundBank.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

constexpr int kRate = 48000;
constexpr int kDeviceBlock = 1024; // frames per SDL callback

/// Starts `clips` looping clip voices at assorted pitches and `engines` engine generators.
void fill(AudioMixer& mixer, int clips, int engines) {
    const std::vector<AudioClipPtr> pool = {SoundBank::clip("GameMusic0"), SoundBank::clip("Nitro"),
                                            SoundBank::clip("EngineLoop1"), SoundBank::clip("Fireworks")};
    for (int i = 0; i < clips; ++i) {
        VoiceStart start;
        start.samples = pool[static_cast<size_t>(i) % pool.size()]->snapshot();
        start.settings.gain = 0.03f;
        start.settings.pitch = 0.75f + 0.05f * static_cast<float>(i % 11); // every voice resamples
        start.settings.loop = true;
        mixer.start(std::move(start));
    }
    for (int i = 0; i < engines; ++i) {
        auto engine = std::make_shared<EngineToneGenerator>(static_cast<EngineTimbre>(i % kEngineTimbreCount));
        engine->setRpm(3000.0f + 1000.0f * static_cast<float>(i));
        engine->setLoad(0.5f);
        VoiceStart start;
        start.generator = engine;
        start.settings.gain = 0.1f;
        mixer.start(std::move(start));
    }
}

/// One iteration renders one second of audio, block by block as the device asks for it.
void mixOneSecond(benchmark::State& state, int clips, int engines) {
    AudioMixer mixer(kRate);
    fill(mixer, clips, engines);
    std::vector<float> block(2 * kDeviceBlock);
    mixer.render(block.data(), kDeviceBlock); // takes the start commands
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kDeviceBlock) {
            mixer.render(block.data(), std::min(kDeviceBlock, kRate - done));
        }
        benchmark::DoNotOptimize(block.data());
        mixer.collect();
    }
    state.counters["voices"] = clips + engines;
}

void BM_Mix32ClipVoicesOneSecond(benchmark::State& state) {
    mixOneSecond(state, 32, 0);
}
BENCHMARK(BM_Mix32ClipVoicesOneSecond)->Unit(benchmark::kMillisecond);

void BM_Mix28ClipsAnd4EnginesOneSecond(benchmark::State& state) {
    mixOneSecond(state, 28, 4);
}
BENCHMARK(BM_Mix28ClipsAnd4EnginesOneSecond)->Unit(benchmark::kMillisecond);

// The same 32 voices moved on for one second with sound switched off (the null backend's game
// frames, 800 frames each): only their clocks advance, to where the mix above would have them.
void BM_Advance32ClipVoicesSilentlyOneSecond(benchmark::State& state) {
    constexpr int kGameFrame = kRate / 60;
    AudioMixer mixer(kRate);
    fill(mixer, 32, 0);
    mixer.advanceSilently(kGameFrame); // takes the start commands
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kGameFrame) mixer.advanceSilently(kGameFrame);
        mixer.collect();
    }
    state.counters["voices"] = 32;
}
BENCHMARK(BM_Advance32ClipVoicesSilentlyOneSecond)->Unit(benchmark::kMicrosecond);

void BM_BuildSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank::clear();
        SoundBank::preloadAll();
    }
}
BENCHMARK(BM_BuildSoundBank)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
