// A canvas drawn headless over the scene: each widget's colour inside its rectangle, the
// background outside, and the canvas groups' alpha in the blend.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ui_fixture.h"

namespace {

using namespace ui_test;

// Alpha is not compared. The tolerance is inclusive on each channel: by default a red of 252
// matches 255 and 251 does not.
bool near(Color32 a, Color32 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Rows count from the bottom as in screen_picture, so {-200, 400} reads pixel (160, 1040).
// Positions must stay on the screen, within 360 units of the centre across and 640 in height.
Color32 at(const Texture& picture, Vector2 canvas_position) {
    Vector2 p = screen_point(canvas_position);
    return picture.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

TEST(UiRender, EachWidgetShowsInItsRectangleOverTheBackground) {
    engine::testing::Harness h;
    auto& canvas = make_canvas();
    make_image(canvas, "Red", {-200, 400}, {200, 100}, Color::red());
    auto& button_image = make_image(canvas, "Button", {200, 400}, {200, 100}, Color::blue());
    button_image.scene_object().add_component<Button>();

    // Centred 150 above the middle and 400 by 200 in size, the label covers columns 160 to 559 and
    // rows 690 to 889, the bounds used in the scan below.
    auto& text = make_child(canvas, "Label", {0, 150}, {400, 200}).add_component<Text>();
    text.set_text("Pottery\nwheel");
    text.set_font_size(64);
    text.set_color(Color::green());
    text.set_alignment(TextAnchor::MiddleCenter);

    auto& track = make_image(canvas, "Slider", {0, -100}, {400, 40}, Color::gray());
    auto& slider = track.scene_object().add_component<Slider>();
    auto& fill = make_image(track.scene_object(), "Fill", {0, 0}, {0, 0}, Color::yellow());
    // With a zero size delta the fill takes exactly the span between its anchors, so moving its
    // right anchor is enough to change its width.
    fill.rect().set_pivot({0, 0.5f});
    fill.rect().set_anchors({0, 0}, {0.5f, 1});
    fill.rect().set_size_delta({0, 0});
    fill.rect().set_anchored_position({0, 0});
    slider.fill_rect = fill.rect();
    slider.set_value(0.25f);

    // The alphas multiply through the nesting: 0.5 * 0.5 * 255 is 63.75, which gives the 64
    // expected of white over black below.
    auto& outer = make_child(canvas, "Outer", {0, -400}, {300, 300});
    outer.add_component<CanvasGroup>().alpha = 0.5f;
    auto& inner = make_child(outer, "Inner", {0, 0}, {300, 300});
    inner.add_component<CanvasGroup>().alpha = 0.5f;
    make_image(inner, "Faded", {0, 0}, {200, 200}, Color::white());

    h.step();
    auto picture = screen_picture();
    std::vector<std::uint8_t> png = picture->encode_to_png();
    std::ofstream(::testing::TempDir() + "ui_canvas.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    const Color32 black(0, 0, 0, 255);
    EXPECT_TRUE(near(at(*picture, {-200, 400}), Color32(255, 0, 0, 255)));
    // The red image spans -300 to -100 across and 350 to 450 up, so this point is 5 units inside
    // and the next one 5 units outside.
    EXPECT_TRUE(near(at(*picture, {-295, 445}), Color32(255, 0, 0, 255))) << "its corner";
    EXPECT_TRUE(near(at(*picture, {-305, 400}), black)) << "just outside it";
    EXPECT_TRUE(near(at(*picture, {200, 400}), Color32(0, 0, 255, 255)))
        << "a button tints white at rest";
    // The slider: a quarter filled from the left.
    EXPECT_TRUE(near(at(*picture, {-150, -100}), Color32(255, 255, 0, 255)));
    // A value of 0.25 fills 100 of the track's 400 units, from -200 to -100, so -150 is yellow and
    // 50 still shows the grey track.
    EXPECT_TRUE(near(at(*picture, {50, -100}), Color32(128, 128, 128, 255)));
    EXPECT_TRUE(near(at(*picture, {0, -130}), black));
    // Two nested groups at half alpha: a quarter of white over black.
    EXPECT_TRUE(near(at(*picture, {0, -400}), Color32(64, 64, 64, 255), 2));
    // The text: green in its rectangle, two lines of it, nothing green outside.
    int green_inside = 0, upper = 0, lower = 0, green_outside = 0;
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            Color32 c = picture->get_pixel(x, y);
            // Green must be above half with red and blue low, which leaves out the yellow fill,
            // the white, the greys and the faint edges of glyphs.
            if (!(c.g > 128 && c.r < 60 && c.b < 60)) continue;
            bool inside = x >= 160 && x < 560 && y >= 690 && y < 890;
            (inside ? green_inside : green_outside)++;
            // Row 790 is the middle of the label's rectangle (640 + 150). Rows grow upwards, so
            // the first line of the centred pair falls in the upper count.
            if (inside) (y >= 790 ? upper : lower)++;
        }
    }
    EXPECT_GT(upper, 200) << "the first line";
    EXPECT_GT(lower, 200) << "the second line";
    EXPECT_EQ(green_outside, 0);
}

TEST(UiRender, TheCanvasLiesOverTheCamerasPicture) {
    engine::testing::Harness h;
    auto& eye = SceneObject::create("Camera");
    auto& camera = eye.add_component<Camera>();
    camera.background_color = Color(0, 0, 1, 1);
    auto& canvas = make_canvas();
    make_image(canvas, "Panel", {0, 0}, {100, 100}, Color::red());
    h.step();
    auto picture = screen_picture();
    EXPECT_TRUE(near(at(*picture, {0, 0}), Color32(255, 0, 0, 255)));
    EXPECT_TRUE(near(at(*picture, {200, 200}), Color32(0, 0, 255, 255)));
}

TEST(UiRender, AGreyMaterialDrawsInShadesOfGrey) {
    engine::testing::Harness h;
    auto& canvas = make_canvas();
    auto& image = make_image(canvas, "Grey", {0, 0}, {100, 100}, Color::red());
    image.set_material(std::make_shared<Material>("UI/ImageGrey"));
    h.step();
    Color32 c = at(*screen_picture(), {0, 0});
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
    // Red weighs 0.299 in the usual luma formula, and 0.299 * 255 is about 76.
    EXPECT_NEAR(c.r, 76, 2) << "the luminance of red";
}

}  // namespace

namespace {

TEST(UiRender, AGroupFadesWithATween) {
    engine::testing::Harness h;
    auto& canvas = ui_test::make_canvas();
    auto& panel = ui_test::make_child(canvas, "Panel", {0, 0}, {100, 100});
    auto& group = panel.add_component<engine::CanvasGroup>();
    // Fades to alpha 0 over one second. Half is reached after 30 steps and the end after 60, so a
    // default step counts as a sixtieth of a second here.
    engine::fade(group, 0.0f, 1.0f).set_ease(engine::Ease::Linear);
    h.step(30);  // made between frames, it moves from the next frame on
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    h.step(30);
    EXPECT_EQ(group.alpha, 0.0f);
}

}  // namespace

// The font's atlas starts low and grows as glyphs fill it. A text built before a growth and
// drawn after it in the same frame (a text earlier in the canvas grew it) still shows its
// glyphs, pixel for pixel, and the glyphs it had keep their place in the taller atlas.
TEST(UiRender, ATextDrawsTheSameAfterAnotherGrowsTheFontsAtlas) {
    engine::testing::Harness h;
    auto font = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    auto& canvas = make_canvas();
    // Big is made before Small so that it comes earlier in the canvas. It has no text yet, so the
    // first frame asks the atlas for Small's glyphs alone.
    auto& big = make_child(canvas, "Big", {0, 300}, {700, 500}).add_component<Text>();
    big.set_font(font);
    big.set_font_size(120);
    auto& small = make_child(canvas, "Small", {0, -300}, {400, 100}).add_component<Text>();
    small.set_font(font);
    small.set_text("Glaze");
    small.set_font_size(40);
    small.set_color(Color::white());

    // Small's rectangle covers columns 160 to 559 and rows 290 to 389, which lies wholly in the
    // pixels taken here; Big's starts at row 690.
    auto region = [](const Texture& picture) {
        std::vector<Color32> pixels;
        for (int y = 240; y < 400; ++y)
            for (int x = 160; x < 560; ++x) pixels.push_back(picture.get_pixel(x, y));
        return pixels;
    };
    h.step();
    const int first_height = font->atlas()->height();
    const std::vector<Color32> before = region(*screen_picture());
    // Without this the later comparisons could pass on two blank regions.
    ASSERT_GT(std::count_if(before.begin(), before.end(), [](Color32 c) { return c.r > 128; }), 100);

    // Thirty-six different glyphs at size 120 make the atlas grow while Small's text is still as
    // it was built for the last frame.
    big.set_text("ABCDEFGHIJKLM\nNOPQRSTUVWXYZ\n0123456789");
    h.step();
    EXPECT_GT(font->atlas()->height(), first_height);
    EXPECT_EQ(region(*screen_picture()), before) << "the frame the atlas grew";
    h.step();
    EXPECT_EQ(region(*screen_picture()), before) << "rebuilt on the taller atlas";
}
