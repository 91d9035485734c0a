// The painting screen's own controls: the brush's three sizes beside the palette, UNDO beside
// RESET; and the shaping and painting screens laid out so that no control covers another.

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "engine/core/scene.h"
#include "engine/paint/paint_brush.h"
#include "engine/paint/paintable.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;

struct PaintingTools : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        shape_the_pot();
        tap("NextBtn");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use the
        // painting controls on another screen.
        ASSERT_EQ(view().localStage, ModelViewStage::Painting);
    }
    Paintable& surface() { return *view()._Model->get_component<Paintable>(); }
    PaintBrush& brush() { return *rig()._Brush->get_component<PaintBrush>(); }
    std::vector<Color32> pixels() { return surface().texture()->pixels(); }
    // The brush held against the clay at a height for some frames.
    void paint_at(float height, int frames = 30) {
        // The point is projected at the brush's own depth; a point at the clay's depth would
        // appear elsewhere on the screen and lead the brush to another height.
        const Vector2 at = screen_of({0.0f, height, rig()._Brush->transform().position().z});
        press(at, frames);
        lift(at);
    }
    // How many texel rows differ from `before`.
    int painted_rows(const std::vector<Color32>& before) {
        const auto now = pixels();
        const int w = surface().texture()->width();
        // -1 stands for no changed row yet. The result is the span from the lowest to the highest
        // changed row, gaps included: changes in rows 40 and 49 alone give 10.
        int low = -1, high = -1;
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] == before[i]) continue;
            const int row = static_cast<int>(i) / w;
            low = low < 0 ? row : std::min(low, row);
            high = std::max(high, row);
        }
        return low < 0 ? 0 : high - low + 1;
    }
    static bool chosen(const char* button) { return object(button).transform().find("Chosen")->scene_object().active_self(); }
};

TEST_F(PaintingTools, UndoTakesBackTheLastStrokeAndResetTakesBackEveryOne) {
    const auto clean = pixels();
    tap("RedBtn");
    paint_at(1.0f);
    // Blue is laid partly over this red, so the first UNDO has to bring back the red beneath and
    // not just clear the blue.
    const auto first = pixels();
    tap("BlueBtn");
    paint_at(1.1f);  // partly over the first
    ASSERT_NE(pixels(), first);
    tap("UndoBtn");
    EXPECT_EQ(pixels(), first);
    tap("UndoBtn");
    EXPECT_EQ(pixels(), clean);
    // With no stroke left, the button must leave the texture as it is.
    tap("UndoBtn");
    EXPECT_EQ(pixels(), clean) << "nothing more to take back";

    // Two strokes, so that RESET is seen to take back more than the newest one.
    paint_at(0.8f);
    paint_at(1.6f);
    tap("ResetBtn");
    EXPECT_EQ(pixels(), clean);
    tap("UndoBtn");
    EXPECT_EQ(pixels(), clean) << "RESET's strokes stay taken back";
}

// A size button and the radius, in texels, that a tap on it gives the brush.
struct SizeCase {
    const char* button;
    float radius;
};

class BrushSizes : public PaintingTools, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BrushSizes, EachSizePaintsABandAsWideAsItsSplats) {
    // Checked before the tap, since the medium case taps the size already chosen and could not
    // show by itself that the button did anything.
    EXPECT_EQ(brush().radius, 14.0f) << "the brush starts at its own size";
    EXPECT_TRUE(chosen("MediumBrushBtn"));
    const SizeCase c = GetParam();
    tap(c.button);
    EXPECT_EQ(brush().radius, c.radius);
    // Choosing one size must also clear the mark on the other two.
    for (const char* b : {"SmallBrushBtn", "MediumBrushBtn", "LargeBrushBtn"})
        EXPECT_EQ(chosen(b), std::string(b) == c.button) << b;
    const auto before = pixels();
    EXPECT_EQ(painted_rows(before), 0);
    // The finger is held at one height, so the rows painted measure the width of the brush and not
    // a movement of the hand.
    paint_at(1.2f, 10);
    const int rows = painted_rows(before);
    // For the radius of 14 the band must span at least 15 rows (28 x 0.55 = 15.4, cut to a whole
    // number) and at most 28 + 2 = 30.
    EXPECT_GE(rows, static_cast<int>(2.0f * c.radius * 0.55f)) << "the solid core and some of the fall-off";
    EXPECT_LE(rows, static_cast<int>(2.0f * c.radius) + 2);
}

INSTANTIATE_TEST_SUITE_P(Table, BrushSizes,
                         ::testing::Values(SizeCase{"SmallBrushBtn", 8.0f}, SizeCase{"MediumBrushBtn", 14.0f},
                                           SizeCase{"LargeBrushBtn", 22.0f}),
                         [](const auto& info) { return std::string(info.param.button); });

// The screen rectangles of every shown button and text, none inside another's.
struct Layout : ScreenTest {
    struct Box {
        std::string name;
        // Kept so that expect_apart() can tell a control's own parts from its neighbours.
        Transform* t;
        float x0, y0, x1, y1;
    };
    std::vector<Box> boxes() {
        std::vector<Box> out;
        // A std::function, because the lambda calls itself by this name.
        std::function<void(Transform&)> walk = [&](Transform& t) {
            SceneObject& o = t.scene_object();
            // Returning here skips the children too, so a control under a hidden parent is left
            // out even if its own flag is on.
            if (!o.active_self()) return;
            // Plain containers are passed over but still walked, as a panel naturally lies over
            // the controls it holds.
            const bool control = o.get_component<Button>() != nullptr || o.get_component<Text>() != nullptr;
            if (auto* r = o.get_component<UiRect>(); r != nullptr && control) {
                Vector3 c[4];
                r->world_corners(c);
                // Corners 0 and 2 are diagonally opposite, which is enough to describe an upright
                // rectangle.
                out.push_back({o.name(), &t, c[0].x, c[0].y, c[2].x, c[2].y});
            }
            for (std::size_t i = 0; i < t.child_count(); ++i) walk(t.child(i));
        };
        for (SceneObject* root : Scenes::active().root_objects())
            if (root->name() == "HUD") walk(root->transform());
        return out;
    }
    void expect_apart() {
        const auto all = boxes();
        // With few or no boxes the loops would pass without comparing anything of use.
        ASSERT_GT(all.size(), 3u);
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const Box &a = all[i], &b = all[j];
                if (a.t->is_child_of(*b.t) || b.t->is_child_of(*a.t)) continue;  // a button's own label
                // Strict comparisons let boxes touch: one ending at x = 100 and another starting
                // there do not overlap.
                const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
                EXPECT_FALSE(overlap) << a.name << " and " << b.name;
            }
        }
    }
};

TEST_F(Layout, TheShapingAndPaintingControlsCoverNoneOfEachOther) {
    tap("StartBtn");
    tap("StartMask");
    shape_the_pot();
    // Hidden controls are not collected, so these must be on show for the check to cover them.
    ASSERT_TRUE(shown("NextBtn") && shown("ShapingTools") && shown("ShapingHint"));
    expect_apart();
    tap("NextBtn");
    tap("IndiegoBtn");  // its name shows over the palette
    ASSERT_TRUE(shown("UndoBtn") && shown("BrushSizes") && shown("IndiegoName"));
    expect_apart();
}

}  // namespace
