// The shortcuts: a camera's field of view and a transform's positions, rotation and scale,
// each bound to what it moves.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

using testing::Harness;

TEST(TweenShortcuts, FieldOfView) {
    Harness h;
    RenderSystem::get().render_every_frame = false;
    auto& camera = SceneObject::create("camera").add_component<Camera>();
    camera.field_of_view = 60.0f;
    Tween::field_of_view(camera, 30.0f, 0.5f).set_ease(Ease::Linear);
    // Fifteen of the tween's thirty frames, so the linear move from 60 to 30 has reached 45.
    h.step(15);
    EXPECT_NEAR(camera.field_of_view, 45.0f, 1e-4f);
    h.step(15);
    EXPECT_EQ(camera.field_of_view, 30.0f);
}

TEST(TweenShortcuts, PositionsAndScaleUnderAScaledParent) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&, Vector3)> tween;
        // Reads the same property in the same space as the tween writes it, so one pair of checks
        // serves all the rows.
        std::function<Vector3(const Transform&)> read;
    };
    const std::vector<Case> cases = {
        {"position", [](Transform& t, Vector3 end) { return Tween::position(t, end, 1.0f); },
         [](const Transform& t) { return t.position(); }},
        {"local_position",
         [](Transform& t, Vector3 end) { return Tween::local_position(t, end, 1.0f); },
         [](const Transform& t) { return t.local_position(); }},
        {"local_scale", [](Transform& t, Vector3 end) { return Tween::local_scale(t, end, 1.0f); },
         [](const Transform& t) { return t.local_scale(); }},
    };
    for (const Case& c : cases) {
        Harness h;
        auto& parent = SceneObject::create("parent");
        parent.transform().set_position({10, 0, 0});
        // The offset and the scale keep world and local values apart: the world position (4, -2,
        // 6) is the local position (-3, -1, 3) under this parent. A shortcut that wrote into the
        // wrong space would miss the end value.
        parent.transform().set_local_scale({2, 2, 2});
        auto& child = SceneObject::create("child");
        child.transform().set_parent(&parent.transform(), false);
        // Read back instead of written down, because the parent makes the start differ between the
        // rows.
        const Vector3 start = c.read(child.transform());
        const Vector3 end{4, -2, 6};
        c.tween(child.transform(), end).set_ease(Ease::Linear);
        h.step(30);
        EXPECT_EQ(c.read(child.transform()), (start + end) * 0.5f) << c.name;
        h.step(30);
        EXPECT_EQ(c.read(child.transform()), end) << c.name;
    }
}

TEST(TweenShortcuts, OneAxisOfTheWorldPositionLeavesTheOthersToWhoeverMovesThem) {
    Harness h;
    auto& pot = SceneObject::create("pot");
    pot.transform().set_position({1, 2, 3});
    // The ease is left at the default, since only the end is checked and not the way there.
    Tween::position_y(pot.transform(), 5.0f, 0.5f);
    h.step(15);
    // Another mover changes x halfway while handing y back as it is. A tween that wrote back the
    // whole position it started from would return x to 1; this one must end with x at 7 and y at
    // 5.
    pot.transform().set_position({7, pot.transform().position().y, 3});
    h.step(15);
    EXPECT_EQ(pot.transform().position(), Vector3(7, 5, 3));
}

TEST(TweenShortcuts, LocalRotationTurnsTheShortWay) {
    struct Case {
        Vector3 start, end, halfway;
        float turn;  // degrees in all
    };
    // Each row has a longer way round that must not be taken: from 350 to 10 degrees is 20 through
    // 0, from 0 to 270 is 90 backwards through 315, and from 170 to -170 is 20 through 180.
    for (Case c : {Case{{0, 350, 0}, {0, 10, 0}, {0, 0, 0}, 20},
                   Case{{0, 0, 0}, {0, 270, 0}, {0, 315, 0}, 90},
                   Case{{0, 0, 170}, {0, 0, -170}, {0, 0, 180}, 20}}) {
        Harness h;
        auto& lid = SceneObject::create("lid");
        lid.transform().set_local_euler_angles(c.start);
        const Quaternion start = Quaternion::euler(c.start);
        const Quaternion end = Quaternion::euler(c.end);
        Tween::local_rotation(lid.transform(), c.end, 1.0f).set_ease(Ease::Linear);
        for (int frame = 1; frame <= 60; ++frame) {
            h.step();
            const Quaternion now = lid.transform().local_rotation();
            // On the short way the rotation is never further from the start, nor from the end,
            // than the whole turn. On the long way it would exceed that on some frame, so each
            // frame is checked and not just the halfway point; the 0.01 degrees allow for
            // rounding.
            ASSERT_LE(Quaternion::angle(start, now), c.turn + 0.01f)
                << c.end.y << " frame " << frame;
            ASSERT_LE(Quaternion::angle(now, end), c.turn + 0.01f) << c.end.y << " frame " << frame;
            if (frame == 30) {
                EXPECT_LT(Quaternion::angle(now, Quaternion::euler(c.halfway)), 0.01f) << now;
            }
        }
        EXPECT_EQ(lid.transform().local_rotation(), end);
    }
}

TEST(TweenShortcuts, AShortcutNeverTouchesItsDestroyedObject) {
    Harness h;
    auto& pot = SceneObject::create("pot");
    int completions = 0;
    Tween tween =
        Tween::local_scale(pot.transform(), {3, 3, 3}, 0.5f).on_complete([&] { ++completions; });
    // Ten frames leave the tween a third of the way through. With the 25 that follow it passes its
    // end at frame 30, so the completion falls due well after the object is gone and still has to
    // run, once.
    h.step(10);
    destroy(pot);
    h.step(25);  // the pot's memory is gone after the frame that destroyed it
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.is_active());
}

}  // namespace
}  // namespace engine
