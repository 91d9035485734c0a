#pragma once

// The pottery screen headless with its sound on the loopback device, and what the device
// renders kept as the frames go: a test plays, then listens to the stretch it played.

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "engine/audio/audio_device.h"
#include "game/sound/studio_clips.h"
#include "tests/game/scenes/screen_fixture.h"
#include "tests/game/sound/band_level.h"

namespace sound_test {

// The bands each sound is listened for in, chosen where the others are quiet.
struct Band {
    const char* name;
    double lo, hi;
};
inline constexpr Band kHumBand{"hum", 105, 115};  // round its fundamental at the pot's own spin
inline constexpr Band kClayBand{"clay", 480, 900};
inline constexpr Band kBrushBand{"brush", 3000, 6000};
inline constexpr Band kKilnBand{"kiln", 40, 80};
inline constexpr Band kChimeBand{"chime", 1310, 1325};

struct StudioTest : screen_test::ScreenTest {
    std::vector<float> heard;  // mono: the two channels' mean
    int listener = 0;

    void SetUp() override {
        engine::AudioDevice::configure(engine::AudioOutput::Loopback);
        ScreenTest::SetUp();
        listener = engine::AudioDevice::get().listen([this](std::span<const float> stereo) {
            for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) heard.push_back(0.5f * (stereo[i] + stereo[i + 1]));
        });
    }
    void TearDown() override { engine::AudioDevice::get().stop_listening(listener); }

    // Where the sound is now, in samples.
    std::size_t now() const { return heard.size(); }
    // Runs frames for `seconds` and gives what was heard meanwhile.
    std::vector<float> listen(double seconds) {
        const std::size_t from = now();
        h.step_seconds(seconds);
        return {heard.begin() + static_cast<std::ptrdiff_t>(from), heard.end()};
    }
    static double level(std::span<const float> x, const Band& band) {
        return band_db(x, GameSound::kSampleRate, band.lo, band.hi);
    }
};

}  // namespace sound_test
