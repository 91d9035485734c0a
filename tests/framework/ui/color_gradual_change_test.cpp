// The vertical gradient read back from a graphic's UI vertices (an image, a text of two
// lines) and from the picture drawn on the headless screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "framework/ui/color_gradual_change.h"
#include "ui_test_fixture.h"

namespace {

using namespace ui_framework_test;

ColorGradualChange& add_gradient(Graphic& graphic, Color top, Color bottom, float scale = 0.0f) {
    auto& gradient = graphic.scene_object().add_component<ColorGradualChange>();
    gradient._topColor = top;
    gradient._buttomColor = bottom;
    gradient._colorScale = scale;
    return gradient;
}

// The colour of the vertices at the lowest and at the highest y.
std::pair<Color32, Color32> bottom_and_top(const std::vector<UiVertex>& mesh) {
    auto [low, high] = std::minmax_element(
        mesh.begin(), mesh.end(), [](auto& a, auto& b) { return a.position.y < b.position.y; });
    return {low->color, high->color};
}

TEST(ColorGradualChange, AnImageRunsFromTheBottomColourToTheTopColour) {
    const Color red = Color::red(), blue = Color::blue(), white = Color::white();
    const Color32 red32(255, 0, 0), blue32(0, 0, 255), white32(255, 255, 255);
    struct Case {
        const char* name;
        Color top, bottom;
        float scale;
        Color32 expectBottom, expectTop;
        Vector2 size{100, 100};
    };
    const Case cases[] = {
        {"plain", red, blue, 0.0f, blue32, red32},
        {"shifted all the way up", red, blue, 1.0f, red32, red32},
        {"shifted all the way down", red, blue, -1.0f, blue32, blue32},
        // The middle colour truncated: 0.5 x 255 is 127, not 128.
        {"shifted half way", red, blue, 0.5f, {127, 0, 127}, red32},
        {"alpha blends too", {1, 1, 1, 0}, white, 0.5f, {255, 255, 255, 127}, {255, 255, 255, 0}},
        {"the defaults: opaque white over any colour", white, white, 0.0f, white32, white32},
        // No height: one colour, the bottom moved towards the top by the shift.
        {"flat", red, blue, 0.25f, {63, 0, 191}, {63, 0, 191}, {100, 0}},
    };
    for (const Case& c : cases) {
        Harness h;
        auto& canvas = make_canvas();
        auto& image = make_image(canvas, "Panel", {0, 0}, c.size, Color(0, 1, 0, 0.2f));
        add_gradient(image, c.top, c.bottom, c.scale);
        auto [bottom, top] = bottom_and_top(image.mesh());
        EXPECT_EQ(bottom, c.expectBottom) << c.name;
        EXPECT_EQ(top, c.expectTop) << c.name;
        EXPECT_EQ(image.mesh().size(), 6u) << c.name;
    }
}

TEST(ColorGradualChange, SwitchedOffTheGraphicKeepsItsOwnColour) {
    Harness h;
    auto& canvas = make_canvas();
    auto& image = make_image(canvas, "Panel", {0, 0}, {100, 100}, Color::green());
    auto& gradient = add_gradient(image, Color::red(), Color::blue());
    gradient.set_enabled(false);
    for (const UiVertex& v : image.mesh())
        EXPECT_EQ(v.color, Color32(0, 255, 0, 255));
    gradient.set_enabled(true);
    EXPECT_EQ(bottom_and_top(image.mesh()).second, Color32(255, 0, 0, 255));
}

// Two lines of one glyph each: the upper line's quad comes first.
TEST(ColorGradualChange, ATextOfTwoLinesTakesOneGradientOverTheWholeBlock) {
    Harness h;
    auto& canvas = make_canvas();
    auto& text = make_child(canvas, "Label", {0, 0}, {400, 400}).add_component<Text>();
    text.set_text("I\nI");
    text.set_font_size(64);
    text.set_alignment(TextAnchor::MiddleCenter);
    add_gradient(text, Color::red(), Color::blue());
    const std::vector<UiVertex>& mesh = text.mesh();
    ASSERT_EQ(mesh.size(), 12u);
    std::vector<UiVertex> upper(mesh.begin(), mesh.begin() + 6);
    std::vector<UiVertex> lower(mesh.begin() + 6, mesh.end());
    auto [upperBottom, upperTop] = bottom_and_top(upper);
    auto [lowerBottom, lowerTop] = bottom_and_top(lower);
    EXPECT_EQ(upperTop, Color32(255, 0, 0, 255)) << "the block's top";
    EXPECT_EQ(lowerBottom, Color32(0, 0, 255, 255)) << "the block's bottom";
    EXPECT_GT(lowerTop.r, 0) << "the lower line's top is part way up";
    EXPECT_LT(lowerTop.r, 200);
    EXPECT_GT(upperBottom.r, lowerTop.r) << "the upper line's bottom lies higher still";
    EXPECT_LT(upperBottom.r, 255);
    EXPECT_EQ(upperBottom.r + upperBottom.b, 254) << "a mix of the two, truncated";
}

bool near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// An image from red at its top to blue at its bottom, and a two-line text from green to red.
TEST(ColorGradualChange, TheDrawnPictureShowsTheGradients) {
    Harness h;
    auto& canvas = make_canvas();
    auto& image = make_image(canvas, "Panel", {-150, 200}, {200, 400}, Color::gray());
    add_gradient(image, Color::red(), Color::blue());
    auto& text = make_child(canvas, "Label", {150, 200}, {300, 400}).add_component<Text>();
    text.set_text("H\nH");
    text.set_font_size(160);
    text.set_alignment(TextAnchor::MiddleCenter);
    add_gradient(text, Color::green(), Color::red());
    h.step();
    auto picture = screen_picture();
    save_png(*picture, "ui_gradient.png");

    // The image: its rows from bottom (y 0) to top (y 400) of its rectangle.
    const Color32 blue(0, 0, 255), purple(128, 0, 128), red(255, 0, 0);
    EXPECT_TRUE(near(pixel_at(*picture, {-150, 2}), blue, 4));
    EXPECT_TRUE(near(pixel_at(*picture, {-150, 200}), purple, 4));
    EXPECT_TRUE(near(pixel_at(*picture, {-150, 398}), red, 4));

    // The text: every lit pixel's green share grows with its height, across both lines.
    int upperGreen = 0, upperRed = 0, lowerGreen = 0, lowerRed = 0;
    for (int y = 640; y < 1040; ++y) {
        for (int x = 360; x < 660; ++x) {
            Color32 c = picture->get_pixel(x, y);
            if (c.r + c.g < 200) continue;  // background and glyph edges
            bool upper = y >= 840;
            (upper ? upperGreen : lowerGreen) += c.g;
            (upper ? upperRed : lowerRed) += c.r;
        }
    }
    ASSERT_GT(upperGreen + upperRed, 0);
    ASSERT_GT(lowerGreen + lowerRed, 0);
    EXPECT_GT(upperGreen, 2 * upperRed) << "the upper line is mostly green";
    EXPECT_GT(lowerRed, 2 * lowerGreen) << "the lower line is mostly red";
}

}  // namespace
