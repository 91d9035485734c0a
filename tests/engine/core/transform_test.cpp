// Transforms: parenting with scale, Euler angles, rotation about local and world axes,
// points and directions between spaces.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using testing::Harness;

// Checks each component by itself, so a failure shows which one is off, and prints both whole
// vectors with it. The tolerance is absolute and leaves room for float error from chained
// rotations.
void expect_near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

TEST(Transform, ReparentingKeepsTheWorldPlacementUnderAScaledRotatedParent) {
    Harness h;
    auto& parent = SceneObject::create("parent");
    parent.transform().set_position({1, 2, 3});
    parent.transform().set_rotation(Quaternion::euler(0, 90, 0));
    parent.transform().set_local_scale({2, 2, 2});
    auto& child = SceneObject::create("child");
    child.transform().set_position({4, 0, 0});
    child.transform().set_rotation(Quaternion::euler(30, 0, 0));

    // By default set_parent keeps the world placement and works out new local values from it. The
    // parent has to be moved, turned and scaled first for this to be put to the test.
    child.transform().set_parent(&parent.transform());
    expect_near(child.transform().position(), {4, 0, 0});
    EXPECT_EQ(child.transform().rotation(), Quaternion::euler(30, 0, 0));
    expect_near(child.transform().lossy_scale(), {1, 1, 1});
    // The world scale of 1 divided by the parent's 2.
    expect_near(child.transform().local_scale(), {0.5f, 0.5f, 0.5f});
    // The offset (3, -2, -3) turned back by the parent's 90 degrees and halved.
    expect_near(child.transform().local_position(), {1.5f, -1.0f, 1.5f});
    // Goes the other way as a cross-check: (1.5, -1, 1.5) doubled is (3, -2, 3), turned 90 degrees
    // about y it is (3, -2, -3), and adding (1, 2, 3) gives (4, 0, 0).
    expect_near(parent.transform().transform_point(child.transform().local_position()), {4, 0, 0});

    // The child's local scale stays 0.5, so its world scale becomes 4 * 0.5 = 2.
    parent.transform().set_local_scale({4, 4, 4});
    expect_near(child.transform().lossy_scale(), {2, 2, 2});  // world values follow the parent

    // Detaching keeps the world placement too, so the world scale of 2 becomes the local one.
    child.transform().set_parent(nullptr);
    expect_near(child.transform().local_scale(), {2, 2, 2});
}

TEST(Transform, ReparentingWithoutKeepingTheWorldKeepsTheLocalValues) {
    Harness h;
    auto& parent = SceneObject::create("parent");
    parent.transform().set_position({0, 5, 0});
    auto& child = SceneObject::create("child");
    child.transform().set_local_position({1, 0, 0});
    // With false the local (1, 0, 0) is kept and now counts from the parent at (0, 5, 0), so the
    // child moves in the world.
    child.transform().set_parent(&parent.transform(), false);
    expect_near(child.transform().position(), {1, 5, 0});
}

TEST(Transform, ACycleIsRefused) {
    Harness h;
    auto& a = SceneObject::create("a");
    auto& b = SceneObject::create("b");
    b.transform().set_parent(&a.transform());
    // b already hangs under a, so this would close a loop, and a walk up the parents would never
    // reach a root. The next line tries the shortest loop, an object under itself.
    EXPECT_THROW(a.transform().set_parent(&b.transform()), InvalidOperationError);
    EXPECT_THROW(a.transform().set_parent(&a.transform()), InvalidOperationError);
}

TEST(Transform, EulerAnglesRoundTripThroughTheRotation) {
    Harness h;
    auto& object = SceneObject::create("o");
    // Angles are compared as plain numbers, so the cases stay within 0 to 360 and keep x less than
    // 90 degrees from level (300 is -60). Past that, a different triple can describe the same
    // rotation and would not match.
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {80, 200, 350}, {300, 45, 90}, {45, 0, 0}};
    for (Vector3 angles : cases) {
        object.transform().set_euler_angles(angles);
        // Going through a quaternion and back to degrees loses precision, hence the wider
        // tolerance.
        expect_near(object.transform().euler_angles(), angles, 1e-2f);
    }
}

TEST(Transform, RotatingAboutALocalAxisDiffersFromAWorldAxis) {
    Harness h;
    auto& tilted = SceneObject::create("tilted");
    tilted.transform().set_rotation(Quaternion::euler(0, 0, 90));  // its up now points left
    expect_near(tilted.transform().up(), {-1, 0, 0});

    tilted.transform().rotate({0, 1, 0}, 90, Space::Self);  // about its own up
    // Turning about its own up leaves up where it was; only right and forward move.
    expect_near(tilted.transform().up(), {-1, 0, 0});
    expect_near(tilted.transform().forward(), {0, 1, 0});  // where its right pointed

    auto& other = SceneObject::create("other");
    other.transform().set_rotation(Quaternion::euler(0, 0, 90));
    other.transform().rotate({0, 1, 0}, 90, Space::World);  // about the world's up
    // The roll about z left forward at (0, 0, 1), and the turn about the world's y takes it to (1,
    // 0, 0). With Space::Self the same call gave (0, 1, 0).
    expect_near(other.transform().forward(), {1, 0, 0});
}

TEST(Transform, PointsDirectionsAndVectorsMoveBetweenSpaces) {
    Harness h;
    auto& object = SceneObject::create("o");
    object.transform().set_position({10, 0, 0});
    object.transform().set_rotation(Quaternion::euler(0, 90, 0));
    object.transform().set_local_scale({2, 2, 2});

    // Points take scale, rotation and position: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then
    // (12, 0, 0).
    expect_near(object.transform().transform_point({0, 0, 1}), {12, 0, 0});
    expect_near(object.transform().inverse_transform_point({12, 0, 0}), {0, 0, 1});
    // Directions are only turned, so their length stays 1.
    expect_near(object.transform().transform_direction({0, 0, 1}), {1, 0, 0});
    expect_near(object.transform().inverse_transform_direction({1, 0, 0}), {0, 0, 1});
    // Vectors are turned and scaled but not moved, which gives 2 here and not 12.
    expect_near(object.transform().transform_vector({0, 0, 1}), {2, 0, 0});
    expect_near(object.transform().inverse_transform_vector({2, 0, 0}), {0, 0, 1});
}

TEST(Transform, ANestedChildFollowsEveryAncestor) {
    Harness h;
    auto& a = SceneObject::create("a");
    auto& b = SceneObject::create("b");
    auto& c = SceneObject::create("c");
    b.transform().set_parent(&a.transform());
    c.transform().set_parent(&b.transform());
    // The local values are set from the deepest object upwards, after the parenting, so c's world
    // position must follow changes made later to b and a.
    c.transform().set_local_position({0, 0, 1});
    b.transform().set_local_position({0, 1, 0});
    a.transform().set_position({5, 0, 0});
    expect_near(c.transform().position(), {5, 1, 1});
    // a turns in place at (5, 0, 0). The offset of c from it, (0, 1, 1), becomes (1, 1, 0), which
    // puts c at (6, 1, 0).
    a.transform().rotate({0, 1, 0}, 90, Space::World);
    expect_near(c.transform().position(), {6, 1, 0});
    expect_near(c.transform().forward(), {1, 0, 0});
}

}  // namespace
}  // namespace engine
