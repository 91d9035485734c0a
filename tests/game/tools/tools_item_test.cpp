// A tool eases toward its target unless frozen; a freeze ends by itself after its time, and
// a scheduled end is never cancelled.

#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "game/tools/tools_item.h"

namespace {

using engine::Vector3;
using GameUtils::Control::ToolsItem;

struct ToolScene {
    ToolsItem* tool;
    engine::SceneObject* effects;
    static ToolScene build() {
        auto& object = engine::SceneObject::create("Clamp");
        object.transform().set_position({1, 1, 0});
        auto& effects = engine::SceneObject::create("Sparks");
        effects.set_active(false);
        auto& tool = object.add_component<ToolsItem>();
        tool._Effects = effects;
        return {&tool, &effects};
    }
};

TEST(ToolsItem, StartsAtItsPlaceAndEasesTenTimesTheFrameTimeOfTheGap) {
    engine::testing::Harness h;
    ToolScene s = ToolScene::build();
    EXPECT_EQ(s.tool->targetPos, Vector3(1, 1, 0));
    s.tool->SetTargetPos({3, 1, 0});
    h.step(1, 0.05);
    EXPECT_NEAR(s.tool->transform().position().x, 2.0f, 1e-5f) << "half the gap at 0.05 s";
    h.step(1, 0.05);
    EXPECT_NEAR(s.tool->transform().position().x, 2.5f, 1e-5f);
}

TEST(ToolsItem, AFreezeHoldsTheToolAtMostItsTimeAndShowsTheEffects) {
    engine::testing::Harness h;
    ToolScene s = ToolScene::build();
    s.tool->SetFreeze(true, 1.0f);
    EXPECT_TRUE(s.effects->active_self());
    s.tool->SetTargetPos({3, 1, 0});
    h.step(59);
    EXPECT_EQ(s.tool->transform().position(), Vector3(1, 1, 0)) << "frozen, the target moves on";
    h.step(1);
    EXPECT_FALSE(s.tool->isTargetFreezed) << "thawed after a second";
    EXPECT_FALSE(s.effects->active_self());
    h.step(1);
    EXPECT_GT(s.tool->transform().position().x, 1.0f) << "and catches up";
}

TEST(ToolsItem, AnEarlierScheduledEndCutsALaterFreezeShort) {
    engine::testing::Harness h;
    ToolScene s = ToolScene::build();
    s.tool->SetFreeze(false, 1.0f);  // unfrozen: schedules an end all the same
    h.step(30);
    s.tool->SetFreeze(true, 1.0f);  // frozen from unfrozen: schedules its own end too
    h.step(30);
    EXPECT_FALSE(s.tool->isTargetFreezed) << "the first end came after one second";
    s.tool->SetFreeze(true, 5.0f);
    s.tool->SetFreeze(false, 1.0f);  // leaving thaws at once
    EXPECT_FALSE(s.tool->isTargetFreezed);
}

}  // namespace
