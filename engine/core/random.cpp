/*
 * Every draw and every reseed goes through one function-local generator, so a call to seed settles
 * the numbers that later draws return.
 */
#include "engine/core/random.h"

namespace engine {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

void Random::seed(std::uint64_t seed) {
    generator().seed(seed);
}

float Random::value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator());
}

int Random::range(int min, int max) {
    // Keeps max - 1 from falling below min, which the distribution forbids.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(generator());
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(generator());
}

}  // namespace engine
