// Canvases on screens of every shape: an expanding canvas fits its reference box whole into
// the screen's safe area and grows the other way; a SafeArea keeps its rectangle on the part
// of the screen the insets leave, and what is pinned to its edges follows.

#include <gtest/gtest.h>

#include "engine/ui/safe_area.h"
#include "ui_fixture.h"

namespace {

using namespace ui_test;

struct ScreenCase {
    const char* what;
    int width, height;
    float left, top, right, bottom;  // insets
    float scale;                     // screen pixels per canvas unit
    Vector2 canvas;                  // the canvas's size in units
};

class ExpandingCanvas : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ExpandingCanvas, FitsTheReferenceIntoTheSafeAreaAndPinsToItsEdges) {
    const ScreenCase c = GetParam();
    engine::testing::Harness h;
    Screen::set_size(c.width, c.height);
    Screen::set_safe_insets(c.left, c.top, c.right, c.bottom);
    auto& root = make_canvas();
    Canvas& canvas = *root.get_component<Canvas>();
    canvas.expand = true;
    auto& safe = make_child(root, "Safe", {}, {});
    safe.get_component<UiRect>()->set_anchors({0, 0}, {1, 1});
    safe.add_component<SafeArea>();
    // 40 units below the top edge of the safe area, 100 x 50.
    auto& top = make_child(safe, "Top", {0, -40}, {100, 50});
    top.get_component<UiRect>()->set_anchors({0.5f, 1}, {0.5f, 1});
    top.get_component<UiRect>()->set_anchored_position({0, -40});
    UiSystem::get().layout();

    EXPECT_FLOAT_EQ(canvas.scale_factor(), c.scale);
    EXPECT_NEAR(root.get_component<UiRect>()->size().x, c.canvas.x, 0.01f);
    EXPECT_NEAR(root.get_component<UiRect>()->size().y, c.canvas.y, 0.01f);
    Vector3 corners[4];
    safe.get_component<UiRect>()->world_corners(corners);
    const Rect area = Screen::safe_area();
    EXPECT_NEAR(corners[0].x, area.x, 0.01f);
    EXPECT_NEAR(corners[0].y, area.y, 0.01f);
    EXPECT_NEAR(corners[2].x, area.x_max(), 0.01f);
    EXPECT_NEAR(corners[2].y, area.y_max(), 0.01f);
    const Vector2 at = top.get_component<UiRect>()->world_centre();
    EXPECT_NEAR(at.y, area.y_max() - 40 * c.scale, 0.01f);
    EXPECT_NEAR(at.x, area.center().x, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExpandingCanvas,
    ::testing::Values(ScreenCase{"NineBySixteen", 720, 1280, 0, 0, 0, 0, 1.0f, {720, 1280}},
                      // Taller: as wide as the reference, taller than it.
                      ScreenCase{"NineByNineteenAndAHalf", 1080, 2340, 0, 0, 0, 0, 1.5f, {720, 1560}},
                      // A notch and a home bar: the box fits between them.
                      ScreenCase{"WithANotch", 1080, 2340, 0, 141, 0, 102, 1.5f, {720, 1560}},
                      // So tall an inset that the height decides.
                      ScreenCase{"ADeepNotch", 720, 1400, 0, 200, 0, 0, 0.9375f, {768, 1493.33f}},
                      // A tablet: as tall as the reference, wider than it.
                      ScreenCase{"ThreeByFour", 1536, 2048, 0, 0, 0, 0, 1.6f, {960, 1280}},
                      ScreenCase{"OnItsSide", 1280, 720, 40, 0, 40, 0, 0.5625f, {2275.56f, 1280}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(SafeArea, IsTheWholeScreenUnlessInsetsLeaveSomethingOfIt) {
    engine::testing::Harness h;
    Screen::set_size(400, 800);
    EXPECT_EQ(Screen::safe_area().width, 400.0f);
    Screen::set_safe_insets(10, 20, 30, 40);
    const Rect a = Screen::safe_area();
    EXPECT_EQ(a.x, 10.0f);
    EXPECT_EQ(a.y, 40.0f);
    EXPECT_EQ(a.width, 360.0f);
    EXPECT_EQ(a.height, 740.0f);
    Screen::set_safe_insets(0, 500, 0, 400);  // nothing left: the platform's mistake
    EXPECT_EQ(Screen::safe_area().height, 800.0f);
    Screen::set_safe_insets(-5, 0, 0, 0);  // no negative insets
    EXPECT_EQ(Screen::safe_area().x, 0.0f);
}

}  // namespace
