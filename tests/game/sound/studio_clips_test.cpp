// The studio's sounds as made: a loop wraps round without a jump, a one-shot starts and ends
// in silence, and each sound's energy lies where the studio's mixing expects it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "game/sound/studio_clips.h"
#include "tests/game/sound/band_level.h"

namespace {

using namespace GameSound;
using sound_test::band_db;

// The step from each sample to the next.
std::vector<float> steps(const std::vector<float>& x) {
    std::vector<float> out;
    for (std::size_t i = 1; i < x.size(); ++i) out.push_back(std::abs(x[i] - x[i - 1]));
    return out;
}

float percentile(std::vector<float> x, double share) {
    std::sort(x.begin(), x.end());
    return x[static_cast<std::size_t>(share * static_cast<double>(x.size() - 1))];
}

struct Range {
    double lo, hi;
};
struct Made {
    const char* name;
    std::function<std::vector<float>()> make;
    Range band;   // where its energy lies
    Range quiet;  // where it has little: a band another sound is heard in
};

const Made kLoops[] = {
    {"WheelHum", WheelHumSamples, {100, 450}, {1000, 4000}},
    {"ClayFriction", ClayFrictionSamples, {250, 1200}, {3000, 10000}},
    {"BrushSwish", BrushSwishSamples, {2500, 7000}, {100, 600}},
    {"KilnRoar", KilnRoarSamples, {30, 150}, {600, 3000}},
};
const Made kOneShots[] = {
    {"Chime", ChimeSamples, {1300, 4000}, {100, 600}},
    {"Click", ClickSamples, {2500, 6000}, {50, 300}},
};

void expect_energy_in_band(const std::vector<float>& x, const Made& m) {
    EXPECT_GT(band_db(x, kSampleRate, m.band.lo, m.band.hi), band_db(x, kSampleRate, m.quiet.lo, m.quiet.hi) + 20)
        << m.name;
}

TEST(StudioClips, ALoopWrapsRoundAsSmoothlyAsItGoesOn) {
    for (const Made& m : kLoops) {
        const std::vector<float> x = m.make();
        const std::vector<float> inside = steps(x);
        // The seam's step is an ordinary one: within what 99 in 100 steps inside stay under (a
        // loop cut and not joined jumps by about its whole swing).
        EXPECT_LE(std::abs(x.front() - x.back()), percentile(inside, 0.99)) << m.name;
        EXPECT_FLOAT_EQ(sound_test::peak_of(x), 1.0f) << m.name;
        expect_energy_in_band(x, m);
    }
}

TEST(StudioClips, AOneShotStartsAndEndsInSilence) {
    for (const Made& m : kOneShots) {
        const std::vector<float> x = m.make();
        EXPECT_LT(std::abs(x.front()), 1e-3f) << m.name;
        EXPECT_LT(std::abs(x.back()), 1e-4f) << m.name;
        EXPECT_FLOAT_EQ(sound_test::peak_of(x), 1.0f) << m.name;
        expect_energy_in_band(x, m);
    }
}

}  // namespace
