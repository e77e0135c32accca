#pragma once
// A deterministic random sequence (PCG32: 64-bit state, 32-bit output). Every
// stream is fixed by its seed, or by its name and seed, so adding or drawing
// from one stream never shifts another's numbers.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <string_view>

namespace engine {

class RandomStream {
public:
    /// The stream of a plain seed.
    explicit RandomStream(uint64_t seed = 0);
    /// The stream of a name under a run seed: one name, one sequence; other names give unrelated ones.
    RandomStream(std::string_view name, uint64_t seed);

    /// The raw PCG32 stream of the reference seeding (initial state, sequence selector), for checks against it.
    static RandomStream fromPcgSeed(uint64_t initialState, uint64_t sequence);
    /// Restarts as RandomStream(seed).
    void reseed(uint64_t seed);
    /// Next raw 32 bits.
    uint32_t nextUInt();
    /// Uniform in [0, 1], both ends included.
    float value();
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    /// Uniform float in [min, maxInclusive].
    float range(float min, float maxInclusive);
    /// Uniform point inside the unit ball.
    Vector3 insideUnitSphere();
    /// Uniform point on the unit sphere.
    Vector3 onUnitSphere();
    /// Uniform point inside the unit disc.
    Vector2 insideUnitCircle();
    /// Uniformly distributed rotation.
    Quaternion rotationUniform();

private:
    void start(uint64_t state, uint64_t sequence);

    uint64_t state_ = 0;
    uint64_t increment_ = 1;
};

} // namespace engine
