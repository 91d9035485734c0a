#pragma once

// Oscillator: a sine whose frequency may change from sample to sample without a jump in the
// wave (the phase carries on), for tones made in code.

#include <cmath>
#include <numbers>

namespace engine {

class Oscillator {
public:
    explicit Oscillator(float sample_rate, double phase = 0.0) : sample_rate_(sample_rate), phase_(phase) {}

    // The next sample of a sine at `hz`.
    float next(float hz) {
        const auto out = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase_));
        phase_ += hz / sample_rate_;
        phase_ -= std::floor(phase_);
        return out;
    }

private:
    double sample_rate_;
    double phase_;  // in turns, [0, 1)
};

}  // namespace engine
