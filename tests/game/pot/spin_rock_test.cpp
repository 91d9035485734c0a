// The pot's spin and the rocking of decorations, on the real frame loop.

#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "game/pot/rotate.h"
#include "game/pot/shake.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::testing::Harness;
using GameViews::ViewUtils::Rotate;
using GameViews::ViewUtils::Shake;

TEST(Rotate, TurnsBySpeedTimesFrameTimeAboutItsUpAxis) {
    Harness h;
    auto& object = engine::SceneObject::create("pot");
    auto& rotate = object.add_component<Rotate>();
    rotate.speed = 50;
    h.step(60);  // one second
    EXPECT_NEAR(object.transform().euler_angles().y, 50.0f, 1e-2f);
    h.step(15, 1.0 / 30.0);  // half a second in longer frames
    EXPECT_NEAR(object.transform().euler_angles().y, 75.0f, 1e-2f);

    rotate.SetEnabled(false);
    h.step(30);
    EXPECT_NEAR(object.transform().euler_angles().y, 75.0f, 1e-2f);
}

// Counts how long each phase of the shake lasts, in frames.
struct PhaseCounter {
    int swing_frames = 0;
    int rest_frames = 0;
};

TEST(Shake, WithTheDefaultsSwingsAboutSixSecondsThenRestsAboutSix) {
    Harness h;
    auto& object = engine::SceneObject::create("decoration");
    auto& shake = object.add_component<Shake>();
    PhaseCounter counted;
    float highest = 0.0f;
    h.step();
    while (shake.slient < shake._SlientInt) {
        ++counted.swing_frames;
        highest = std::max(highest, shake.currOffset);
        EXPECT_NEAR(object.transform().euler_angles().z,
                    shake.currOffset < 0 ? shake.currOffset + 360 : shake.currOffset, 1e-3f);
        h.step();
    }
    EXPECT_NEAR(counted.swing_frames, 360, 2);
    EXPECT_FLOAT_EQ(highest, 15.0f);
    EXPECT_NEAR(shake.currOffset, 0.0f, 0.1f) << "up to 15 and back";

    while (shake.slientTime < shake._SlientTime) {
        ++counted.rest_frames;
        h.step();
    }
    EXPECT_NEAR(counted.rest_frames, 360, 2);
    EXPECT_EQ(object.transform().rotation(), Quaternion::identity()) << "rests upright";

    h.step(2);  // the rest ends and swinging resumes from where it stopped
    EXPECT_EQ(shake.slient, shake._Speed / 60.0f);
}

TEST(Shake, AStepThatWouldPassTheEndLandsOnItAndTurns) {
    Harness h;
    auto& shake = engine::SceneObject::create("d").add_component<Shake>();
    shake.currOffset = 14.99f;
    h.step();
    EXPECT_EQ(shake.currOffset, 15.0f);
    EXPECT_EQ(shake.clockwise, -1.0f);
    shake.currOffset = -14.995f;
    h.step();
    EXPECT_EQ(shake.currOffset, -15.0f);
    EXPECT_EQ(shake.clockwise, 1.0f);
}

TEST(Shake, TheRestUndoesOnlyTheRoll) {
    Harness h;
    // Rolled only: the rest leaves no rotation at all.
    auto& rolled = engine::SceneObject::create("rolled");
    rolled.transform().set_rotation(Quaternion::euler(0, 0, 12));
    auto& a = rolled.add_component<Shake>();
    a.slient = a._SlientInt;
    // Tilted and turned as well: its pitch and heading stay through the rest.
    auto& tilted = engine::SceneObject::create("tilted");
    tilted.transform().set_rotation(Quaternion::euler(20, 30, 12));
    auto& b = tilted.add_component<Shake>();
    b.slient = b._SlientInt;

    h.step();
    EXPECT_EQ(rolled.transform().rotation(), Quaternion::identity());
    Vector3 angles = tilted.transform().euler_angles();
    EXPECT_NEAR(angles.x, 20.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 30.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
}

}  // namespace
