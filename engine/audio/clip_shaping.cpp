/*
 * Shapes mono samples held in memory. The fades and the peak scaling work in place, while
 * join_loop returns a new vector. Fade gains stay between 0 and 1, so fading after normalizing can
 * lower the peak.
 */
#include "engine/audio/clip_shaping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/errors.h"

namespace engine {

void fade_edges(std::span<float> samples, int sample_rate, float in_seconds, float out_seconds) {
    const std::size_t n = samples.size();
    auto fade = [&](float seconds, auto index_of) {
        // A fade longer than the sound is cut to its length; two fades that overlap multiply.
        const auto length = std::min(n, static_cast<std::size_t>(seconds * static_cast<float>(sample_rate)));
        for (std::size_t i = 0; i < length; ++i) {
            // Samples sit at the middle of their steps: a length of 4 gives gains of about 0.04,
            // 0.31, 0.69 and 0.96.
            const double t = (static_cast<double>(i) + 0.5) / static_cast<double>(length);
            samples[index_of(i)] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * t));
        }
    };
    fade(in_seconds, [](std::size_t i) { return i; });
    fade(out_seconds, [n](std::size_t i) { return n - 1 - i; });
}

void normalize_peak(std::span<float> samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) largest = std::max(largest, std::abs(s));
    if (largest == 0.0f) return;
    const float scale = peak / largest;
    for (float& s : samples) s *= scale;
}

std::vector<float> join_loop(std::span<const float> samples, std::size_t frames, Crossfade crossfade) {
    // Subtracting, once the first test has ruled out wrapping below 0, avoids overflow in doubling
    // frames.
    if (samples.size() < frames || samples.size() - frames > frames)
        throw ArgumentError("A loop is made from its frames and an overlap no longer than them.", "samples");
    const std::size_t overlap = samples.size() - frames;
    std::vector<float> loop(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frames));
    for (std::size_t i = 0; i < overlap; ++i) {
        // 0 at the loop's first sample (all the continuation), 1 at the overlap's end.
        const double t = (static_cast<double>(i) + 0.5) / static_cast<double>(overlap);
        double own = t, carried = 1.0 - t;
        if (crossfade == Crossfade::EqualPower) {
            // The squares of sine and cosine add up to 1, which holds the power of unrelated
            // sounds: halfway both gains are about 0.71, not 0.5.
            own = std::sin(0.5 * std::numbers::pi * t);
            carried = std::cos(0.5 * std::numbers::pi * t);
        }
        loop[i] = static_cast<float>(own * samples[i] + carried * samples[frames + i]);
    }
    return loop;
}

}  // namespace engine
