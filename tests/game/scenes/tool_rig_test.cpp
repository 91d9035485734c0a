// The tool rig on the pottery screen: which tool follows the finger, where its target
// point goes, and what the brush tip wears.

#include <gmock/gmock.h>

#include "engine/core/errors.h"
#include "framework/bus/message_bus.h"
#include "game/tools/messages.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;
using MessageBus::Messages::BMChangeColor;
using MessageBus::Messages::PaintColor;

struct ToolRig : ScreenTest {
    // Shaping, with the start mask tapped: the clamp follows the finger.
    void SetUp() override {
        ScreenTest::SetUp();
        tap("StartBtn");
        tap("StartMask");
    }
    ToolsItem& item(const char* name) { return *object(name).get_component<ToolsItem>(); }
};

struct TargetCase {
    const char* name;
    ToolsType tool;
    bool by_touch;  // else the mouse with its left button held
    Vector3 pointed;
    Vector3 target;
};

class Targets : public ToolRig, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(Targets, FollowThePointOnTheToolsPlaneWithinTheBounds) {
    const TargetCase c = GetParam();
    if (c.tool != rig().targetToolsType) rig().SetTargetGO(c.tool);  // the clamp would want the mask again
    Vector2 point = screen_of(c.pointed);
    if (c.by_touch) {
        Input::inject_mouse_move({5, 5});  // the touch wins over the mouse
        Input::inject_touch(kFinger, point, TouchPhase::Began);
    } else {
        Input::inject_mouse_move(point);
        Input::inject_mouse_button(0, true);
    }
    h.step();
    const Vector3 t = rig().targetGO->get_component<ToolsItem>()->targetPos;
    EXPECT_NEAR(t.x, c.target.x, 1e-3f);
    EXPECT_NEAR(t.y, c.target.y, 1e-3f);
    EXPECT_EQ(t.z, c.target.z);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Targets,
    ::testing::Values(TargetCase{"ClampInside", ToolsType::Clamp, true, {1.4f, 2.0f, 0}, {1.4f, 2.0f, 0}},
                      TargetCase{"ClampLeftOfOne", ToolsType::Clamp, true, {0.3f, 2.0f, 0}, {1.0f, 2.0f, 0}},
                      TargetCase{"ClampBelowTheFloor", ToolsType::Clamp, true, {1.6f, 0.0f, 0}, {1.6f, 0.15f, 0}},
                      TargetCase{"BrushLeftOfOne", ToolsType::Brush, true, {0.3f, 0.5f, -1.3f}, {0.3f, 0.5f, -1.3f}},
                      TargetCase{"BrushBelowTheFloor", ToolsType::Brush, true, {0.3f, 0.0f, -1.3f}, {0.3f, 0.15f, -1.3f}},
                      TargetCase{"MouseHeldWithoutTouch", ToolsType::Clamp, false, {1.5f, 2.2f, 0}, {1.5f, 2.2f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolRig, ARayThatMissesThePlaneLeavesTheToolWhereItIsWithinTheBounds) {
    auto& clamp = item("Clamp");
    clamp.transform().set_position({0.5f, 0.05f, 0});
    clamp.SetTargetPos({0.5f, 0.05f, 0});  // off the clay's collider (not pressed), nothing holds it there
    view()._Camera->transform().set_rotation(Quaternion::euler(0, 180, 0));  // looking away
    press({360, 640});
    EXPECT_EQ(clamp.targetPos, Vector3(1.0f, 0.15f, 0));
}

TEST_F(ToolRig, WithoutAToolOrWithTheBakerTouchesMoveNothing) {
    auto& clamp = item("Clamp");
    const Vector3 aim = clamp.targetPos;
    rig().SetTargetGO(ToolsType::Empty);
    press(screen_of({1.5f, 2.5f, 0}), 10);
    EXPECT_EQ(clamp.targetPos, aim);
    EXPECT_FALSE(rig().targetGO);

    rig().SetTargetGO(ToolsType::Baker);
    const Vector3 kiln = rig()._Baker->transform().position();
    drag(screen_of({1.2f, 0.8f, 0}), 10);
    EXPECT_EQ(rig()._Baker->transform().position(), kiln);
    EXPECT_EQ(clamp.targetPos, aim);

    // End opens the kiln and changes no visibility nor the tool.
    const bool clamp_shown = shown("Clamp");
    rig().SetTargetGO(ToolsType::End);
    EXPECT_TRUE(shown("Baker"));
    EXPECT_FALSE(shown("Brush"));
    EXPECT_EQ(shown("Clamp"), clamp_shown);
    EXPECT_EQ(rig().targetGO.get(), rig()._Baker.get());
}

TEST_F(ToolRig, AColourWithoutAMaterialIsAnIndexErrorForItsPublisher) {
    EXPECT_THROW(MessageBus::MessageBus::Instance().Publish(BMChangeColor(static_cast<PaintColor>(8)), std::nullopt),
                 IndexError);
    EXPECT_THROW(MessageBus::MessageBus::Instance().Publish(BMChangeColor(static_cast<PaintColor>(-1)), std::nullopt),
                 IndexError);
}

}  // namespace
