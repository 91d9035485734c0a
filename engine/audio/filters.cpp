/*
 * Turns frequencies in hertz into the coefficients that the process methods run on. The three
 * biquad shapes share one denominator, built from angle's results, and differ only in their
 * numerators.
 */
#include "engine/audio/filters.h"

#include <cmath>
#include <numbers>

namespace engine {

// At 1000 Hz and a 48000 Hz rate, a_ is about 0.123, the share of the remaining distance covered
// per sample.
OnePoleLowPass::OnePoleLowPass(float cutoff_hz, float sample_rate)
    : a_(static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * cutoff_hz / sample_rate))) {}

// Dividing by a0 here, still in double, spares process a division per sample.
Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(static_cast<float>(b0 / a0)),
      b1_(static_cast<float>(b1 / a0)),
      b2_(static_cast<float>(b2 / a0)),
      a1_(static_cast<float>(a1 / a0)),
      a2_(static_cast<float>(a2 / a0)) {}

namespace {

struct Angle {
    double cos_w, alpha;
};

Angle angle(float hz, float q, float sample_rate) {
    const double w = 2.0 * std::numbers::pi * hz / sample_rate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

Biquad Biquad::low_pass(float cutoff_hz, float q, float sample_rate) {
    const auto [c, alpha] = angle(cutoff_hz, q, sample_rate);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::high_pass(float cutoff_hz, float q, float sample_rate) {
    const auto [c, alpha] = angle(cutoff_hz, q, sample_rate);
    // The first three sum to zero, so a constant input dies away.
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::band_pass(float centre_hz, float q, float sample_rate) {
    const auto [c, alpha] = angle(centre_hz, q, sample_rate);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

}  // namespace engine
