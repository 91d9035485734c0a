#pragma once

// Shaping the samples of a sound made in code before it becomes a clip: fades at its ends
// (a one-shot starts and ends in silence, so it never clicks), a peak level, and the joining
// of a loop's ends (a looped clip wraps round without a jump).

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

// Raised-cosine fades over the first `in_seconds` and the last `out_seconds` of mono samples.
void fade_edges(std::span<float> samples, int sample_rate, float in_seconds, float out_seconds);

// Scales the samples so that the largest magnitude is `peak` (silence stays silent).
void normalize_peak(std::span<float> samples, float peak);

enum class Crossfade {
    Linear,      // for what the two ends share (tones of a whole number of cycles)
    EqualPower,  // for what they do not (noise): the level holds through the join
};

// A loop of `frames` mono samples from `frames + overlap` made continuously: the first
// `overlap` samples are faded into the ones that follow the loop's end, so the last sample
// leads into the first as smoothly as any two neighbours. ArgumentError when the samples are
// not `frames + overlap` long or the overlap is longer than the loop.
std::vector<float> join_loop(std::span<const float> samples, std::size_t frames, Crossfade crossfade);

}  // namespace engine
