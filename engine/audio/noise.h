#pragma once

// WhiteNoise: a fast, seeded noise source for sounds made in code. The same seed gives the
// same samples on every platform, so a made sound is the same wherever it is made.

#include <cstdint>

namespace engine {

class WhiteNoise {
public:
    explicit WhiteNoise(std::uint32_t seed = 0x9E3779B9u) : state_(seed == 0 ? 1u : seed) {}

    // Evenly spread in [-1, 1).
    float next() {
        // xorshift32: the period (2^32 - 1 samples, a day at 48 kHz) is far past any loop.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<std::int32_t>(state_)) * (1.0f / 2147483648.0f);
    }

private:
    std::uint32_t state_;
};

}  // namespace engine
