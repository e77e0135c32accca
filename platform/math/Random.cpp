/*
 * Keeps one seed and one global stream in a function-local static built on first use, so draws
 * made before seed() follow the sequence of seed 0.
 */
#include "platform/math/Random.h"

namespace engine {

namespace {

struct GlobalRandom {
    uint64_t seed = 0;
    RandomStream stream{0};
};

GlobalRandom& state() {
    static GlobalRandom global;
    return global;
}

} // namespace

void Random::seed(uint64_t seed) {
    state().seed = seed;
    state().stream.reseed(seed);
}

uint64_t Random::currentSeed() { return state().seed; }

RandomStream Random::stream(std::string_view name) { return RandomStream(name, state().seed); }

RandomStream& Random::global() { return state().stream; }

} // namespace engine
