// The engine sound: pitch by RPM, loudness by load, silence when stalled,
// and no jumps when the inputs jump.
#include "platform/audio/EngineToneGenerator.h"
#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

/// Renders `seconds` of a generator's left channel.
std::vector<float> renderTone(EngineToneGenerator& engine, float seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> stereo(2 * static_cast<size_t>(frames));
    // The tone is made in device-sized pieces, so state carried from one render() to the next is
    // tested too. 0.3 s is 14400 frames: 56 full blocks and a last one of 64.
    for (int done = 0; done < frames; done += 256) {
        engine.render(stereo.data() + 2 * done, std::min(256, frames - done), kRate);
    }
    std::vector<float> left(static_cast<size_t>(frames));
    for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
    return left;
}

TEST(EngineToneGenerator, FundamentalFollowsRpm) {
    struct Case {
        EngineTimbre timbre;
        float rpm;
        double expectHz; // firings per second
    };
    // The expected rates are rpm / 120 for Single, rpm / 60 for Twin and TwoStroke, and rpm / 30
    // for Four; Four at 4000 rpm gives 133.3.
    const Case cases[] = {
        {EngineTimbre::Single, 3000, 25},  {EngineTimbre::Single, 9000, 75},  {EngineTimbre::Twin, 1500, 25},
        {EngineTimbre::Twin, 6000, 100},   {EngineTimbre::Four, 4000, 133.3}, {EngineTimbre::Four, 12000, 400},
        {EngineTimbre::TwoStroke, 7200, 120},
    };
    for (const Case& c : cases) {
        EngineToneGenerator engine(c.timbre);
        engine.setRpm(c.rpm);
        engine.setLoad(0.5f);
        // settle() comes after both inputs are set, so the measured stretch does not begin with a
        // glide.
        engine.settle();
        EXPECT_NEAR(EngineToneGenerator::firingHz(c.timbre, c.rpm), c.expectHz, 0.1);
        const std::vector<float> out = renderTone(engine, 0.3f);
        // The search spans more than an octave either way, so a wrong octave would show.
        const double measured = autocorrelationHz(out, kRate, c.expectHz / 2.2, c.expectHz * 2.2);
        EXPECT_NEAR(measured, c.expectHz, c.expectHz * 0.015)
            << EngineToneGenerator::name(c.timbre) << " at " << c.rpm << " rpm";
    }
}

TEST(EngineToneGenerator, PitchGlidesToANewRpm) {
    EngineToneGenerator engine(EngineTimbre::Twin);
    engine.setRpm(3000);
    engine.settle();
    renderTone(engine, 0.2f);
    engine.setRpm(6000);
    const std::vector<float> out = renderTone(engine, 0.6f);
    // Drops the first 16000 of 28800 samples, where the pitch is still on its way from 50 to 100
    // Hz. The search range below includes 50 Hz, so a pitch that never moved would be caught.
    const std::vector<float> settled(out.begin() + kRate / 3, out.end());
    EXPECT_NEAR(autocorrelationHz(settled, kRate, 45, 220), 100.0, 1.5);
    // A jump of the input is not a jump of the output.
    double biggestStep = 0;
    // This scan covers the whole output, glide included, because a click would sit right where the
    // input jumped.
    for (size_t i = 1; i < out.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(double(out[i] - out[i - 1])));
    EXPECT_LT(biggestStep, 0.2);
}

TEST(EngineToneGenerator, LoadMakesItLouderAndStallSilencesIt) {
    // Each call builds a fresh generator, so no level depends on the one measured before it.
    auto level = [](float rpm, float load) {
        EngineToneGenerator engine(EngineTimbre::Four);
        engine.setRpm(rpm);
        engine.setLoad(load);
        engine.settle();
        const std::vector<float> out = renderTone(engine, 0.3f);
        return rms(out, 0, out.size());
    };
    EXPECT_GT(level(5000, 1.0f), level(5000, 0.0f) * 1.3);
    EXPECT_GT(level(5000, 0.0f), 0.02);
    EXPECT_EQ(level(0, 1.0f), 0.0);
    // The stall limit itself already counts as stalled, so the output there is exactly zero even
    // at full load.
    EXPECT_EQ(level(EngineToneGenerator::kStallRpm, 1.0f), 0.0);
    EXPECT_LE(level(20000, 1.0f), 0.5);
}

TEST(EngineToneGenerator, IgnoresNonFiniteInputs) {
    EngineToneGenerator engine(EngineTimbre::Single);
    engine.setRpm(4000);
    engine.setRpm(std::nanf(""));
    engine.setLoad(INFINITY);
    // The bad values are dropped and the earlier ones stay: the RPM keeps its 4000 and the load
    // its starting 0.
    EXPECT_EQ(engine.rpm(), 4000.0f);
    EXPECT_EQ(engine.load(), 0.0f);
    // A negative RPM is finite, so it is not ignored but raised to 0.
    engine.setRpm(-50);
    EXPECT_EQ(engine.rpm(), 0.0f);
}

} // namespace
} // namespace engine::test
