// Seeded random numbers: integer ranges exclude the upper bound, float ranges include both.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // [min, max); returns min when max <= min.
    static int32_t Range(int32_t min, int32_t max);
    // [min, max].
    static float Range(float min, float max);
    // [0, 1].
    static float Value();
    static std::mt19937_64& Engine();

    // Index of a random element; the caller guarantees size > 0.
    static size_t Index(size_t size) { return static_cast<size_t>(Range(0, static_cast<int32_t>(size))); }

    template <class T>
    static void Shuffle(std::vector<T>& v) {
        // Fisher-Yates from the back, drawing through Range so a seed reproduces the order.
        for (size_t i = v.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(Range(0, static_cast<int32_t>(i)));
            std::swap(v[i - 1], v[j]);
        }
    }
};

}  // namespace engine
