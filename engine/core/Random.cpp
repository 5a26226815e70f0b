/*
 * Draws every number from one shared engine, so reseeding and repeating the same calls repeats the
 * sequence.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{0x7111b700cULL};
    return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence the - 1: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(max) - 1);
    return static_cast<int32_t>(d(Engine()));
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Draw on a closed interval: [0, 2^24] / 2^24 so both ends are reachable.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    // A float holds integers up to 2^24 exactly, so t can be exactly 0 or 1.
    float t = static_cast<float>(d(Engine())) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

float Random::Value() { return Range(0.f, 1.f); }

}  // namespace engine
