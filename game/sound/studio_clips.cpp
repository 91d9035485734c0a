#include "game/sound/studio_clips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/clip_shaping.h"
#include "engine/audio/filters.h"
#include "engine/audio/noise.h"
#include "engine/audio/oscillator.h"

namespace GameSound {

namespace {

using engine::Biquad;
using engine::Crossfade;
using engine::OnePoleLowPass;
using engine::Oscillator;
using engine::WhiteNoise;

constexpr float kRate = static_cast<float>(kSampleRate);
constexpr double kTau = 2.0 * std::numbers::pi;

std::size_t frames_of(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate); }

// Slow random swells in [-1, 1]: white noise smoothed twice, then scaled to about unit size.
struct Swell {
    WhiteNoise noise;
    OnePoleLowPass a, b;
    float gain;
    Swell(std::uint32_t seed, float hz) : noise(seed), a(hz, kRate), b(hz, kRate), gain(std::sqrt(kRate / hz) * 0.9f) {}
    float next() { return std::clamp(b.process(a.process(noise.next())) * gain, -1.0f, 1.0f); }
};

// A loop `seconds` long from a maker of continuous samples, its ends joined over a tenth of it.
template <class Make>
std::vector<float> loop_of(double seconds, Crossfade crossfade, Make make) {
    const std::size_t frames = frames_of(seconds), overlap = frames / 10;
    // A second of warming first: the filters settle before the loop's first sample.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kSampleRate); ++i) make(0.0);
    std::vector<float> made(frames + overlap);
    for (std::size_t i = 0; i < made.size(); ++i) made[i] = make(static_cast<double>(i) / kSampleRate);
    std::vector<float> loop = engine::join_loop(made, frames, crossfade);
    engine::normalize_peak(loop, 1.0f);
    return loop;
}

}  // namespace

std::vector<float> WheelHumSamples() {
    // Tones of whole numbers of cycles in the second-long loop; the wobble too (2 Hz), so the
    // linear join keeps them whole. The bearing noise is faint and narrow, round 220 Hz.
    WhiteNoise noise(11);
    Biquad bearing = Biquad::band_pass(220.0f, 3.0f, kRate);
    return loop_of(1.0, Crossfade::Linear, [&](double t) {
        const double wobble = 1.0 + 0.12 * std::sin(kTau * 2.0 * t);
        const double f = kHumHz;
        const double tone = std::sin(kTau * f * t) + 0.45 * std::sin(kTau * 2 * f * t + 0.3) +
                            0.18 * std::sin(kTau * 3 * f * t + 1.1) + 0.06 * std::sin(kTau * 4 * f * t + 2.0);
        return static_cast<float>(wobble * tone) + 0.25f * bearing.process(noise.next());
    });
}

std::vector<float> ClayFrictionSamples() {
    // Muffled: the rub's band sits low and a second low-pass takes the edge off; wet: it
    // swells and slackens at random, a few times a second, as the slip is pushed round.
    WhiteNoise noise(23);
    Biquad body = Biquad::band_pass(520.0f, 0.8f, kRate);
    Biquad muffle = Biquad::low_pass(1100.0f, 0.7071f, kRate);
    Swell squelch(29, 7.0f);
    return loop_of(2.0, Crossfade::EqualPower, [&](double) {
        const float rub = muffle.process(body.process(noise.next()));
        return rub * (0.62f + 0.38f * squelch.next());
    });
}

std::vector<float> BrushSwishSamples() {
    WhiteNoise noise(37);
    Biquad air = Biquad::high_pass(2000.0f, 0.7071f, kRate);
    Biquad bristle = Biquad::band_pass(4200.0f, 0.7f, kRate);
    Biquad soft = Biquad::low_pass(7000.0f, 0.7071f, kRate);  // soft: no hiss above the swish
    Swell sway(41, 4.0f);
    return loop_of(1.5, Crossfade::EqualPower, [&](double) {
        return soft.process(bristle.process(air.process(noise.next()))) * (0.8f + 0.2f * sway.next());
    });
}

std::vector<float> KilnRoarSamples() {
    // Brown noise (white noise summed, with a slow leak so it stays centred), kept low, with
    // the flames' flutter on it; the lowest rumble under 25 Hz is taken out.
    WhiteNoise noise(53);
    float brown = 0.0f;
    Biquad low = Biquad::low_pass(150.0f, 0.7071f, kRate);
    Biquad floor = Biquad::high_pass(25.0f, 0.7071f, kRate);
    Swell flutter(59, 3.0f);
    return loop_of(3.0, Crossfade::EqualPower, [&](double) {
        brown = 0.998f * brown + 0.04f * noise.next();
        return floor.process(low.process(brown)) * (0.7f + 0.3f * flutter.next());
    });
}

std::vector<float> ChimeSamples() {
    // Two strikes of a small bell: each a fundamental, its octave, a weak twelfth and a
    // shimmering inharmonic partial, the higher ones dying sooner.
    struct Partial {
        float ratio, amplitude, decay;
    };
    constexpr Partial partials[] = {{1.0f, 1.0f, 0.8f}, {2.0f, 0.5f, 0.45f}, {3.0f, 0.2f, 0.3f}, {4.2f, 0.12f, 0.2f}};
    constexpr double strike_at[] = {0.0, 0.14};
    std::vector<float> out(frames_of(2.2));
    for (int s = 0; s < 2; ++s) {
        const std::size_t start = frames_of(strike_at[s]);
        for (const Partial& p : partials) {
            Oscillator tone(kRate);
            for (std::size_t i = start; i < out.size(); ++i) {
                const double t = static_cast<double>(i - start) / kSampleRate;
                const double attack = std::min(1.0, t / 0.003);
                out[i] += static_cast<float>(attack * p.amplitude * std::exp(-t / p.decay)) *
                          tone.next(kChimeHz[s] * p.ratio) * (s == 0 ? 1.0f : 0.8f);
            }
        }
    }
    engine::fade_edges(out, kSampleRate, 0.0f, 0.25f);
    engine::normalize_peak(out, 1.0f);
    return out;
}

std::vector<float> ClickSamples() {
    WhiteNoise noise(67);
    Biquad snap = Biquad::band_pass(4000.0f, 1.5f, kRate);
    Oscillator knock(kRate);
    std::vector<float> out(frames_of(0.05));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] = static_cast<float>(std::exp(-t / 0.006)) * knock.next(3000.0f) +
                 0.8f * static_cast<float>(std::exp(-t / 0.002)) * snap.process(noise.next());
    }
    engine::fade_edges(out, kSampleRate, 0.0005f, 0.015f);
    engine::normalize_peak(out, 1.0f);
    return out;
}

const StudioClips& StudioClips::Get() {
    using engine::AudioClip;
    static const StudioClips clips{
        AudioClip::from_samples("WheelHum", WheelHumSamples(), 1, kSampleRate),
        AudioClip::from_samples("ClayFriction", ClayFrictionSamples(), 1, kSampleRate),
        AudioClip::from_samples("BrushSwish", BrushSwishSamples(), 1, kSampleRate),
        AudioClip::from_samples("KilnRoar", KilnRoarSamples(), 1, kSampleRate),
        AudioClip::from_samples("Chime", ChimeSamples(), 1, kSampleRate),
        AudioClip::from_samples("Click", ClickSamples(), 1, kSampleRate),
    };
    return clips;
}

}  // namespace GameSound
