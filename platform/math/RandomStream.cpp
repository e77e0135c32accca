/*
 * Steps a 64-bit linear congruential generator and scrambles each state into 32 output bits.
 * Constructors, fromPcgSeed() and reseed() set the state and increment through start(); integers,
 * floats, points and rotations all draw on nextUInt(). Each draw moves the stream on, so the
 * number and order of calls decide what later ones return.
 */
#include "platform/math/RandomStream.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace engine {

namespace {

constexpr uint64_t kPcgMultiplier = 6364136223846793005ULL;

// Spreads nearby seeds (0, 1, 2, ...) over the whole state space.
uint64_t splitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// FNV-1a: a stable name hash, the same on every platform and every run.
uint64_t hashName(std::string_view name) {
    uint64_t h = 0xCBF29CE484222325ULL;
    for (unsigned char c : name) {
        h ^= c;
        h *= 0x100000001B3ULL;
    }
    return h;
}

} // namespace

RandomStream::RandomStream(uint64_t seed) { reseed(seed); }

RandomStream::RandomStream(std::string_view name, uint64_t seed) {
    const uint64_t h = hashName(name);
    // The seed moves only the starting state; the selector comes from the name alone, so a name
    // keeps its increment under every seed.
    start(splitMix64(seed ^ h), splitMix64(h));
}

RandomStream RandomStream::fromPcgSeed(uint64_t initialState, uint64_t sequence) {
    RandomStream stream;
    stream.start(initialState, sequence);
    return stream;
}

void RandomStream::reseed(uint64_t seed) { start(splitMix64(seed), 0xDA3E39CB94B95BDBULL); }

void RandomStream::start(uint64_t state, uint64_t sequence) {
    state_ = 0;
    // The increment must be odd for the state to pass through all 2^64 values; selector 54 gives
    // 109.
    increment_ = (sequence << 1u) | 1u;
    nextUInt();
    state_ += state;
    nextUInt();
}

uint32_t RandomStream::nextUInt() {
    const uint64_t old = state_;
    state_ = old * kPcgMultiplier + increment_;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    // The mask keeps a rotation of 0 from shifting left by 32, which is undefined for a 32-bit
    // value.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float RandomStream::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(nextUInt() >> 8u) * (1.0f / 16777215.0f);
}

int RandomStream::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // Reject the few top values that would favour the low results.
    const uint32_t threshold = (0u - span) % span;
    // threshold is 2^32 mod span, which leaves a whole multiple of span values: for span 10 it is
    // 6, so 0 to 5 are drawn again.
    uint32_t r = nextUInt();
    while (r < threshold) r = nextUInt();
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

float RandomStream::range(float min, float maxInclusive) { return min + (maxInclusive - min) * value(); }

Vector3 RandomStream::insideUnitSphere() {
    for (;;) {
        // About 48 in 100 points of the cube fall outside the ball and are drawn again, so the
        // draws used per call vary.
        const Vector3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomStream::onUnitSphere() {
    // Equal slices of z hold equal sphere area, so a uniform z needs no rejection.
    const float z = range(-1.0f, 1.0f);
    const float azimuth = range(0.0f, 2.0f * Mathf::PI);
    const float ring = std::sqrt(Mathf::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(azimuth), ring * std::sin(azimuth), z};
}

Vector2 RandomStream::insideUnitCircle() {
    for (;;) {
        const Vector2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Quaternion RandomStream::rotationUniform() {
    // Shoemake's method: three uniforms to a uniformly distributed unit quaternion.
    const float u1 = value();
    const float a = range(0.0f, 2.0f * Mathf::PI);
    const float b = range(0.0f, 2.0f * Mathf::PI);
    const float s1 = std::sqrt(1.0f - u1);
    const float s2 = std::sqrt(u1);
    return Quaternion::normalize({s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)});
}

} // namespace engine
