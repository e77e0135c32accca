#pragma once
// The run's random numbers: one global stream, seeded once by the --seed flag,
// plus named streams derived from the same seed for systems that must not
// disturb each other's sequences. Main thread only.
#include "platform/math/RandomStream.h"

#include <cstdint>
#include <string_view>

namespace engine {

class Random {
public:
    /// Restarts the global stream and sets the seed that named streams derive from.
    static void seed(uint64_t seed);
    /// The seed last set (0 until seed() is called).
    static uint64_t currentSeed();
    /// A fresh stream for a name under the current seed; the same name always gives the same sequence.
    static RandomStream stream(std::string_view name);
    /// The global stream itself.
    static RandomStream& global();

    /// Uniform in [0, 1], both ends included.
    static float value() { return global().value(); }
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    static int range(int min, int maxExclusive) { return global().range(min, maxExclusive); }
    /// Uniform float in [min, maxInclusive].
    static float range(float min, float maxInclusive) { return global().range(min, maxInclusive); }
    /// Uniform point inside the unit ball.
    static Vector3 insideUnitSphere() { return global().insideUnitSphere(); }
    /// Uniform point on the unit sphere.
    static Vector3 onUnitSphere() { return global().onUnitSphere(); }
    /// Uniform point inside the unit disc.
    static Vector2 insideUnitCircle() { return global().insideUnitCircle(); }
    /// Uniformly distributed rotation.
    static Quaternion rotationUniform() { return global().rotationUniform(); }
};

} // namespace engine
