/*
 * Checks rays, planes, boxes and rectangles against results worked out by hand, and box transforms
 * against a plain search over the corners. Much of it pins down what happens at the borders: a box
 * includes its whole surface, a rectangle only its minimum edges. The table tests trace each row,
 * so a failure names the input that caused it. Vectors are mostly compared through the tolerant
 * near helper, not with operator==.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/bounds.h"
#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "math_test_helpers.h"

namespace engine {
namespace {

using test::near;

TEST(Ray, DirectionIsNormalisedSoDistancesAreMetres) {
    // The direction is given with length 10 and stored with length 1, so get_point(2.5) moves 2.5
    // units: z goes from 3 to 5.5.
    const Ray ray({1, 2, 3}, {0, 0, 10});
    EXPECT_TRUE(near(ray.direction, Vector3::forward()));
    EXPECT_TRUE(near(ray.get_point(2.5f), {1, 2, 5.5f}));
}

TEST(Plane, ThreePointsWoundClockwiseFaceTheViewer) {
    // Seen from above (looking down -y), origin -> forward -> right runs clockwise.
    const Plane ground({0, 2, 0}, {0, 2, 1}, {1, 2, 0});
    EXPECT_TRUE(near(ground.normal, Vector3::up()));
    // The stored distance is minus the dot product of the normal and a point on the plane, here
    // -(1 * 2). It is the plane's signed offset, so it changes sign with the normal below.
    EXPECT_FLOAT_EQ(ground.distance, -2);
    const Plane reversed({0, 2, 0}, {1, 2, 0}, {0, 2, 1});
    EXPECT_TRUE(near(reversed.normal, Vector3::down()));
    EXPECT_FLOAT_EQ(reversed.distance, 2);
    // Non-unit edges still give a unit normal.
    EXPECT_FLOAT_EQ(Plane({0, 0, 0}, {0, 0, 7}, {3, 0, 0}).normal.magnitude(), 1);
}

TEST(Plane, SignedDistanceSidesAndClosestPoint) {
    // The normal comes in with length 2. Unless it were cut to unit length, the distance of (5, 7,
    // 1) would be 8 and not 7 - 3 = 4.
    Plane plane({0, 2, 0}, Vector3{0, 3, 0});
    EXPECT_TRUE(near(plane.normal, Vector3::up()));
    EXPECT_FLOAT_EQ(plane.get_distance_to_point({5, 7, 1}), 4);
    EXPECT_FLOAT_EQ(plane.get_distance_to_point({0, 0, 0}), -3);
    EXPECT_TRUE(plane.get_side({0, 4, 0}));
    EXPECT_FALSE(plane.get_side({0, 2, 0}));
    EXPECT_TRUE(plane.same_side({0, 4, 0}, {9, 10, -9}));
    EXPECT_FALSE(plane.same_side({0, 4, 0}, {0, 2, 0}));
    // The point moves back along the normal by its signed distance: 7 - 4 = 3 in y, with x and z
    // unchanged.
    EXPECT_TRUE(near(plane.closest_point_on_plane({5, 7, 1}), {5, 3, 1}));

    const Plane flipped = plane.flipped();
    EXPECT_TRUE(near(flipped.normal, Vector3::down()));
    EXPECT_FLOAT_EQ(flipped.get_distance_to_point({5, 7, 1}), -4);

    // Only the part of the shift along the normal matters: the 10 in x slides the plane within
    // itself, and the 1 in y lifts it from 3 to 4.
    plane.translate({10, 1, 0});
    EXPECT_FLOAT_EQ(plane.get_distance_to_point({0, 4, 0}), 0);

    // The normal is cut to unit length but the offset is kept as given, so the plane is z + 5 = 0.
    // Halving the offset along with the normal would put it at z = -2.5.
    const Plane from_offset({0, 0, 2}, 5.0f);
    EXPECT_TRUE(near(from_offset.normal, Vector3::forward()));
    EXPECT_FLOAT_EQ(from_offset.get_distance_to_point({0, 0, -5}), 0);
}

TEST(Plane, RaycastReportsHitsParallelRaysAndHitsBehind) {
    const Plane plane(Vector3::up(), Vector3{0, 3, 0});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float enter;
    };
    // The distance is measured along the unit direction, so the diagonal ray needs 7 * sqrt(2) to
    // drop by 7. A plane behind the origin is no hit but still reports its negative distance.
    // Parallel rays and a start on the plane report 0, so callers must go by the return value and
    // not by the distance.
    const Case cases[] = {
        {{0, 10, 0}, {0, -1, 0}, true, 7},
        {{0, 0, 0}, {0, 1, 0}, true, 3},  // from the back side too
        {{0, 10, 0}, {1, -1, 0}, true, 7 * std::sqrt(2.0f)},
        {{0, 10, 0}, {0, 1, 0}, false, -7},  // the plane is behind the origin
        {{0, 10, 0}, {1, 0, 0}, false, 0},   // parallel
        {{0, 3, 0}, {0, 0, 1}, false, 0},    // parallel, lying in the plane
        {{0, 3, 0}, {0, 1, 0}, false, 0},    // starts on the plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.origin << " along " << c.direction);
        // A value that no row expects, so a raycast that left it unwritten on a miss would fail.
        float enter = 123;
        EXPECT_EQ(plane.raycast(Ray(c.origin, c.direction), enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
    }
}

TEST(Bounds, SizeMinMaxAndExpand) {
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_TRUE(near(b.extents, {1, 2, 3}));
    EXPECT_TRUE(near(b.min(), {0, 0, 0}));
    EXPECT_TRUE(near(b.max(), {2, 4, 6}));
    // Each face moves out by half the amount: the size goes from (2, 4, 6) to (4, 6, 8) and the
    // centre stays.
    b.expand(2);  // added to the size, not to each face
    EXPECT_TRUE(near(b.size(), {4, 6, 8}));
    // Per axis, and a negative amount shrinks: y goes from 6 to 4 and z from 8 to 9.
    b.expand({0, -2, 1});
    EXPECT_TRUE(near(b.size(), {4, 4, 9}));
    EXPECT_TRUE(near(b.center, {1, 2, 3}));
    b.set_min_max({-1, -1, -1}, {3, 1, 0});
    EXPECT_TRUE(near(b.center, {1, 0, -0.5f}));
    EXPECT_TRUE(near(b.size(), {4, 2, 1}));
}

TEST(Bounds, EncapsulateGrowsOnlyAsFarAsNeeded) {
    Bounds b(Vector3::zero(), {2, 2, 2});
    b.encapsulate(Vector3{0.5f, 0, 0});  // already inside
    EXPECT_EQ(b, Bounds(Vector3::zero(), {2, 2, 2}));
    // Only the faces the point lies beyond are moved, x to 3 and z to -2. The opposite faces stay,
    // so the centre shifts.
    b.encapsulate(Vector3{3, 0, -2});
    EXPECT_TRUE(near(b.min(), {-1, -1, -2}));
    EXPECT_TRUE(near(b.max(), {3, 1, 1}));
    // This box reaches from 4.5 to 5.5 in y and is within the others' range in x and z, so only
    // the top moves.
    b.encapsulate(Bounds({0, 5, 0}, {1, 1, 1}));
    EXPECT_TRUE(near(b.min(), {-1, -1, -2}));
    EXPECT_TRUE(near(b.max(), {3, 5.5f, 1}));
}

TEST(Bounds, ContainmentIntersectionAndDistanceIncludeTheSurface) {
    const Bounds b(Vector3::zero(), {2, 2, 2});
    EXPECT_TRUE(b.contains({1, 1, 1}));
    EXPECT_TRUE(b.contains({-1, 0, 0.5f}));
    EXPECT_FALSE(b.contains({1.001f, 0, 0}));
    EXPECT_TRUE(b.intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(b.intersects(Bounds({2.01f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(b.intersects(Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f})));  // inside
    EXPECT_TRUE(near(b.closest_point({5, 0.5f, -3}), {1, 0.5f, -1}));
    EXPECT_TRUE(near(b.closest_point({0.5f, 0.5f, 0.5f}), {0.5f, 0.5f, 0.5f}));
    // Sums the squares of how far the point lies beyond the box on each axis: 4 - 1 = 3 and 5 - 1
    // = 4. No root is taken, so the result is 25 and not 5.
    EXPECT_FLOAT_EQ(b.sqr_distance({4, 5, 0}), 9 + 16);
    EXPECT_FLOAT_EQ(b.sqr_distance({0, 0, 0}), 0);
}

TEST(Bounds, IntersectRayUsesTheEntryDistance) {
    const Bounds b(Vector3::zero(), {2, 2, 2});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    // The distance is where the ray enters: from z = -5 to the face at -1 is 4. A start inside
    // gives 0, the same number as a miss, so only the return value tells them apart. The ray from
    // (3, 0, -5) is at x = -1 and z = -1 after 4 units on each axis, just on the edge; starting at
    // 2.5 it has left the x range before it reaches the z range.
    const Case cases[] = {
        {{0, 0, -5}, {0, 0, 1}, true, 4},
        {{0, 0.5f, -5}, {0, 0, 1}, true, 4},
        {{0, 1, -5}, {0, 0, 1}, true, 4},  // grazing the top face
        {{-5, -5, -5}, {1, 1, 1}, true, 4 * std::sqrt(3.0f)},
        {{0, 0, 0}, {0.3f, -1, 0.2f}, true, 0},  // inside
        {{0, 0, -5}, {0, 0, -1}, false, 0},      // pointing away
        {{0, 3, -5}, {0, 0, 1}, false, 0},       // parallel, outside the y slab
        {{2, 0, -5}, {0, 0, 1}, false, 0},
        {{3, 0, -5}, {-1, 0, 1}, true, 4 * std::sqrt(2.0f)},  // touches an edge
        {{2.5f, 0, -5}, {-1, 0, 1}, false, 0},                // passes just beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.origin << " along " << c.direction);
        float distance = 123;
        EXPECT_EQ(b.intersect_ray(Ray(c.origin, c.direction), distance), c.hit);
        EXPECT_NEAR(distance, c.distance, 1e-4f);
    }
}

TEST(Bounds, TransformBoundsIsTheTightBoxAroundTheMovedCorners) {
    const Bounds local({1, 2, 3}, {2, 4, 6});
    // The second matrix mixes a turn with uneven scale. The third mirrors x, which swaps the low
    // and high sides and would give an inside-out box if the signs were not dealt with.
    const Matrix4x4 transforms[] = {
        Matrix4x4::identity(),
        Matrix4x4::trs({5, 0, -1}, Quaternion::euler(30, 45, 60), {1, 2, 0.5f}),
        Matrix4x4::trs({0, 0, 0}, Quaternion::angle_axis(90, Vector3::up()), {-1, 1, 1}),
    };
    for (const Matrix4x4& m : transforms) {
        // Starts inside out, with the low end at the largest float and the high end at its
        // negative, so the first corner replaces both.
        Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::max()};
        Vector3 hi = -lo;
        // The three bits of the counter pick the high or low side for x, y and z, which covers all
        // eight corners. Corner 5 is binary 101: high x, low y, high z.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{corner & 1 ? local.max().x : local.min().x,
                            corner & 2 ? local.max().y : local.min().y,
                            corner & 4 ? local.max().z : local.min().z};
            const Vector3 moved = m.multiply_point3x4(p);
            lo = Vector3::min(lo, moved);
            hi = Vector3::max(hi, moved);
        }
        const Bounds world = transform_bounds(m, local);
        EXPECT_TRUE(near(world.min(), lo, 1e-4f));
        EXPECT_TRUE(near(world.max(), hi, 1e-4f));
    }
    // A unit cube turned 45 degrees about up widens by sqrt(2) in x and z only.
    const Bounds turned = transform_bounds(
        Matrix4x4::rotate(Quaternion::angle_axis(45, Vector3::up())), Bounds({}, {2, 2, 2}));
    // Extents are half sizes. The corner at (1, 1) in x and z lies sqrt(2) from the axis, and the
    // turn brings it onto one of them.
    EXPECT_TRUE(near(turned.extents, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}));
}

TEST(Rect, ContainsIncludesTheMinimumEdgeOnly) {
    const Rect r(1, 2, 3, 4);  // x in [1, 4), y in [2, 6)
    struct Case {
        Vector2 point;
        bool inside;
    };
    // With the maximum edges left out, a point on the border of two adjoining rectangles belongs
    // to just one of them.
    const Case cases[] = {
        {{1, 2}, true},  {{2.5f, 4}, true}, {{3.999f, 5.999f}, true}, {{4, 3}, false},
        {{2, 6}, false}, {{4, 6}, false},   {{0.999f, 3}, false},     {{2, 1.999f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point);
        EXPECT_EQ(r.contains(c.point), c.inside);
    }
}

TEST(Rect, OverlapsAndCorners) {
    const Rect r(1, 2, 3, 4);
    // A shared edge is no overlap here, unlike Bounds::intersects, which counts touching faces.
    EXPECT_FALSE(r.overlaps(Rect(4, 2, 1, 1)));  // shares the right edge
    EXPECT_FALSE(r.overlaps(Rect(0, 0, 1, 1)));
    EXPECT_TRUE(r.overlaps(Rect(3.5f, 5.5f, 2, 2)));
    EXPECT_TRUE(r.overlaps(Rect(0, 0, 10, 10)));  // encloses it
    EXPECT_TRUE(r.overlaps(Rect(2, 3, 0.5f, 0.5f)));

    // Takes the two corners and not a size: (4 - 1, 6 - 2) gives the width 3 and height 4 of r.
    EXPECT_EQ(Rect::min_max_rect(1, 2, 4, 6), r);
    EXPECT_EQ(r.max(), Vector2(4, 6));
    EXPECT_EQ(r.center(), Vector2(2.5f, 4));
    EXPECT_EQ(r.size(), Vector2(3, 4));
    EXPECT_NE(r, Rect(1, 2, 3, 4.5f));
}

}  // namespace
}  // namespace engine
