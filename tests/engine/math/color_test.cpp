/*
 * Checks the packing of float colours into bytes, the way back, and the arithmetic on float
 * colours. Packing clamps and rounds each channel, and that rounding is what lets a byte go to
 * float and back unchanged. Float colours are not held to the 0 to 1 range by arithmetic, while
 * lerp clamps its factor.
 */
#include "engine/math/color.h"

#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Color32, ChannelsAreClampedAndRoundedToNearest) {
    struct Case {
        float channel;
        int byte;
    };
    // A channel is scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.998 gives 254.49 and
    // so 254. NaN must be caught before the cast, as turning it into an integer is undefined in
    // C++.
    const Case cases[] = {
        {0.0f, 0},     {1.0f, 255},   {0.5f, 128}, {0.2f, 51},
        {0.998f, 254}, {0.999f, 255},  // truncation would give 254
        {0.003f, 1},                   // and 0 here
        {0.001f, 0},   {-0.3f, 0},    {1.7f, 255}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel);
        const Color32 packed(Color(c.channel, c.channel, c.channel, c.channel));
        EXPECT_EQ(packed.r, c.byte);
        EXPECT_EQ(packed.g, c.byte);
        EXPECT_EQ(packed.b, c.byte);
        EXPECT_EQ(packed.a, c.byte);
    }
    // Channels convert independently.
    EXPECT_EQ(Color32(Color(1, 0, 0.2f, 0.5f)), Color32(255, 0, 51, 128));
}

TEST(Color32, EveryByteSurvivesARoundTripThroughColor) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        // Green runs against red and blue, so a mix-up between those channels would show.
        const Color32 original(byte, static_cast<std::uint8_t>(255 - v), byte, 255);
        EXPECT_EQ(Color32(original.to_color()), original) << "byte " << v;
    }
    EXPECT_EQ(Color32(255, 0, 51, 128).to_color(), Color(1, 0, 0.2f, 128 / 255.0f));
}

TEST(Color, ArithmeticLerpAndGrayscale) {
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    // The factor 2 is clamped to 1, so the result stops at blue.
    EXPECT_EQ(lerp(Color::red(), Color::blue(), 2), Color::blue());
    EXPECT_EQ(Color::lerp(Color::clear(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color(0.5f, 1, 0.2f, 1) * Color(0.5f, 0.5f, 0.5f, 0.5f),
              Color(0.25f, 0.5f, 0.1f, 0.5f));
    EXPECT_EQ(Color::white() - Color::red(), Color(0, 1, 1, 0));
    // Scaling takes alpha along and does not clamp, so alpha becomes 2.
    EXPECT_EQ(2 * Color::gray(), Color(1, 1, 1, 2));

    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1);
    EXPECT_FLOAT_EQ(Color::gray().grayscale(), 0.5f);
    EXPECT_FLOAT_EQ(Color::red().grayscale(), 0.299f);
    EXPECT_GT(Color::green().grayscale(), Color::red().grayscale());
    EXPECT_GT(Color::red().grayscale(), Color::blue().grayscale());
}

}  // namespace
}  // namespace engine
