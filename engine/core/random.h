#pragma once

// Random: the game's shared random generator. Seeded from the system at start; tests and
// replays seed it to get the same numbers every run.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void seed(std::uint64_t seed);
    // A float in [0, 1).
    static float value();
    // An integer in [min, max); min when the range is empty.
    static int range(int min, int max);
    // A float in [min, max); min when the range is empty.
    static float range(float min, float max);
    // The generator itself, for the standard library's distributions and shuffles.
    static std::mt19937_64& generator();
};

}  // namespace engine
