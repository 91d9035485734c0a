#pragma once

// What a stretch of sound holds, by frequency: the level of a band and the strongest
// frequency in a range, from Goertzel filters over a Hann-windowed stretch.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace sound_test {

// |X(f)|^2 of the Hann-windowed samples, scaled so that a full-scale sine at f gives 1.
inline double power_at(std::span<const float> x, double rate, double hz) {
    const double n = static_cast<double>(x.size());
    const double w = 2.0 * std::numbers::pi * hz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (n - 1));
        const double s0 = hann * x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return power / (n * n / 16.0);
}

// The band's mean power over [lo, hi] Hz, in dB (a full-scale sine in the band: about 0 dB
// less the band's width in the window's bins); -200 for silence. A tone reads the same from
// a stretch of any length, noise 3 dB lower from one twice as long: compare noise between
// stretches of one length.
inline double band_db(std::span<const float> x, double rate, double lo, double hi) {
    const double step = std::max(rate / static_cast<double>(x.size()), (hi - lo) / 64.0);
    double sum = 0.0;
    int count = 0;
    for (double f = lo; f <= hi; f += step, ++count) sum += power_at(x, rate, f);
    const double mean = sum / std::max(count, 1);
    return mean > 1e-20 ? 10.0 * std::log10(mean) : -200.0;
}

// The frequency in [lo, hi] with the most power, searched in steps of `step` Hz.
inline double strongest_frequency(std::span<const float> x, double rate, double lo, double hi, double step) {
    double best = lo, best_power = -1.0;
    for (double f = lo; f <= hi; f += step) {
        const double p = power_at(x, rate, f);
        if (p > best_power) {
            best_power = p;
            best = f;
        }
    }
    return best;
}

inline float peak_of(std::span<const float> x) {
    float peak = 0.0f;
    for (float s : x) peak = std::max(peak, std::abs(s));
    return peak;
}

}  // namespace sound_test
