// What steers the tools and where the brush paints, through the real input path: a mouse
// steers only while its left button is held, a finger by touching; a press on the screen's
// buttons is theirs; a stroke starts under the finger, also right after a palette tap.

#include <gmock/gmock.h>

#include <algorithm>

#include "engine/paint/paint_brush.h"
#include "engine/paint/paintable.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;

struct Pointing : HandTest {
    // The mouse moving with no button held: for the finger's case, the pointer left behind.
    void hover(Vector2 at, int frames) {
        Input::inject_mouse_move(at);
        h.step(frames);
    }
    void click(const char* name) {
        const Vector2 at = centre_of(object(name));
        hover(at, 2);
        down(at);
        up(at);
    }
    void start_shaping() {
        tap("StartBtn");
        tap("StartMask");
    }
    ToolsItem& tool(const char* name) { return *object(name).get_component<ToolsItem>(); }
};

TEST_P(Pointing, AToolFollowsOnlyWhileThePressLastsAndEasesOffWhereItWasLeft) {
    start_shaping();
    ToolsItem& clamp = tool("Clamp");
    const Vector3 rest = clamp.transform().position();
    hover(screen_of({1.3f, 2.4f, 0}), 20);
    EXPECT_EQ(clamp.targetPos, rest) << "nothing held: the tool stays";
    EXPECT_EQ(clamp.transform().position(), rest);

    down(screen_of({1.6f, 2.6f, 0}));
    EXPECT_NEAR(clamp.targetPos.x, 1.6f, 1e-3f);
    EXPECT_NEAR(clamp.targetPos.y, 2.6f, 1e-3f);
    move(screen_of({1.8f, 3.2f, 0}), 60);
    EXPECT_NEAR(clamp.targetPos.x, 1.8f, 1e-3f);
    EXPECT_NEAR(clamp.targetPos.y, 3.2f, 1e-3f);
    const Vector3 held_at = clamp.transform().position();
    up(screen_of({1.8f, 3.2f, 0}));
    h.step();  // a finger's last frame is still a touch
    // Let go, the clamp eases a little way out from where it was and stays there.
    const Vector3 left_at = clamp.targetPos;
    EXPECT_NEAR(left_at.x, held_at.x + rig()._LiftDistance, 1e-3f);
    EXPECT_NEAR(left_at.y, held_at.y, 1e-3f);

    hover(screen_of({1.0f, 0.5f, 0}), 90);
    hover(centre_of(object("ResetBtn")), 30);
    EXPECT_EQ(clamp.targetPos, left_at) << "released, the pointer steers nothing";
    EXPECT_LT((clamp.transform().position() - left_at).magnitude(), 1e-3f);
}

TEST_P(Pointing, GoingToResetAndClickingItLeavesAFreshPot) {
    start_shaping();
    auto& pot = *view()._Model;
    // Work the clay a little, let go beside it, then go to RESET past the clay.
    down(screen_of({0.5f, 1.5f, 0}));
    for (int i = 0; i <= 120; ++i) move(screen_of({0.5f, 1.0f + static_cast<float>(i) / 60.0f, 0}));
    up(screen_of({0.5f, 3.0f, 0}));
    down(screen_of({2.2f, 3.0f, 0}));
    move(screen_of({2.2f, 3.0f, 0}), 90);
    up(screen_of({2.2f, 3.0f, 0}));
    ASSERT_NE(pot.meshFilter->mesh()->vertices(), pot.primitiveVert) << "the clamp did shape the clay";
    const Vector2 reset = centre_of(object("ResetBtn"));
    for (int i = 0; i <= 30; ++i) {
        const float t = static_cast<float>(i) / 30.0f;
        const Vector2 from = screen_of({0.3f, 0.3f, 0});
        hover(from + (reset - from) * t, 2);
    }
    click("ResetBtn");
    hover(screen_of({0.3f, 1.5f, 0}), 120);  // back over the clay
    EXPECT_EQ(pot.meshFilter->mesh()->vertices(), pot.primitiveVert);
    EXPECT_EQ(pot.transform().local_scale().y, 1.0f);
}

struct Stroke : Pointing {
    Paintable& surface() { return *view()._Model->get_component<Paintable>(); }
    float brush_z() { return rig()._Brush->transform().position().z; }
    // The texel row under a screen point, as the camera sees the clay.
    float row_under(Vector2 at) {
        MeshHit hit;
        EXPECT_TRUE(surface().raycast(view()._Camera->screen_point_to_ray({at.x, at.y, 0}), hit));
        return hit.uv.y * static_cast<float>(surface().texture()->height());
    }
    // The lowest and highest texel rows that differ from `before`; {-1, -1} when none do.
    std::pair<int, int> painted_rows(const std::vector<Color32>& before) {
        const auto& now = surface().texture()->pixels();
        const int w = surface().texture()->width();
        int low = -1, high = -1;
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] == before[i]) continue;
            const int row = static_cast<int>(i) / w;
            low = low < 0 ? row : std::min(low, row);
            high = std::max(high, row);
        }
        return {low, high};
    }
};

TEST_P(Stroke, AStrokeAfterAPaletteTapStartsUnderThePressAndPaintsOnlyAlongItsPath) {
    shape_the_pot();
    tap("NextBtn");
    ASSERT_EQ(view().localStage, ModelViewStage::Painting);
    // The brush left high on the clay, then the paint taken back.
    const Vector2 high = screen_of({-0.3f, 2.6f, brush_z()});
    down(high);
    up(high);
    tap("ResetBtn");
    const std::vector<Color32> clean = surface().texture()->pixels();
    const Vector3 brush_before = rig()._Brush->transform().position();

    click("RedBtn");
    EXPECT_EQ(painted_rows(clean), std::pair(-1, -1)) << "the palette's press lays no paint";
    EXPECT_LT((rig()._Brush->transform().position() - brush_before).magnitude(), 1e-4f)
        << "nor does the brush follow it";

    const Vector2 low = screen_of({0.2f, 0.9f, brush_z()});
    down(low);
    const Vector3 at = rig()._Brush->transform().position();
    EXPECT_NEAR(at.x, 0.2f, 1e-3f) << "the brush jumps to the press";
    EXPECT_NEAR(at.y, 0.9f, 1e-3f);
    move(low, 20);
    up(low);
    const float row = row_under(low);
    const float reach = rig()._Brush->get_component<PaintBrush>()->radius + 1.0f;
    const auto [from, to] = painted_rows(clean);
    ASSERT_GE(from, 0) << "the press painted";
    EXPECT_GE(static_cast<float>(from), row - reach) << "no streak from where the brush was";
    EXPECT_LE(static_cast<float>(to), row + reach);
}

INSTANTIATE_TEST_SUITE_P(Hands, Pointing, ::testing::Values(Hand::Finger, Hand::Mouse),
                         [](const auto& info) { return info.param == Hand::Finger ? "Finger" : "Mouse"; });
INSTANTIATE_TEST_SUITE_P(Hands, Stroke, ::testing::Values(Hand::Finger, Hand::Mouse),
                         [](const auto& info) { return info.param == Hand::Finger ? "Finger" : "Mouse"; });

}  // namespace
