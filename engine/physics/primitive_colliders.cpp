/*
 * Turns a sphere's, box's or capsule's stored sizes and the object's scale into a Bullet shape.
 * Setters keep the number as given and call invalidate_shape; negative sizes and mirrored scales
 * are dealt with only in make_shape.
 */
#include "engine/physics/primitive_colliders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/errors.h"
#include "engine/physics/bullet_bridge.h"

namespace engine {

namespace {

Vector3 abs(const Vector3& v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

}  // namespace

void SphereCollider::set_radius(float radius) {
    radius_ = radius;
    invalidate_shape();
}

// A negative radius counts as 0 and the sign of a scale is ignored: radius 0.5 at scale (1, -3, 2)
// gives 1.5.
std::unique_ptr<btCollisionShape> SphereCollider::make_shape(const Vector3& scale) const {
    const Vector3 s = abs(scale);
    return std::make_unique<btSphereShape>(std::max(radius_, 0.0f) * std::max({s.x, s.y, s.z}));
}

void BoxCollider::set_size(Vector3 size) {
    size_ = size;
    invalidate_shape();
}

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(const Vector3& scale) const {
    // Made at its final size rather than scaled: Bullet keeps a box's margin inside it, and a
    // scaled margin would no longer be.
    return std::make_unique<btBoxShape>(
        physics_detail::to_bt(abs(Vector3::scale(size_, scale)) * 0.5f));
}

void CapsuleCollider::set_radius(float radius) {
    radius_ = radius;
    invalidate_shape();
}

void CapsuleCollider::set_height(float height) {
    height_ = height;
    invalidate_shape();
}

void CapsuleCollider::set_direction(int direction) {
    if (direction < 0 || direction > 2) {
        // Thrown before the field is written, so the old axis stays; make_shape indexes the scale
        // with it.
        throw ArgumentError(
            "A capsule lies along axis 0, 1 or 2, not " + std::to_string(direction) + ".",
            "direction");
    }
    direction_ = direction;
    invalidate_shape();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(const Vector3& scale) const {
    const Vector3 s = abs(scale);
    const float along = s[direction_];
    // The other two axes, wrapping round: direction 2 takes 0 and 1.
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    const float radius = std::max(radius_, 0.0f) * across;
    // Bullet's height is the cylinder's alone, between the centres of the ends.
    const float cylinder = std::max(height_ * along - 2.0f * radius, 0.0f);
    // Radius 0.5, height 2 along y at scale (1, 3, 2) gives radius 1 and cylinder 6 - 2 = 4. A
    // height shorter than its two ends gives cylinder 0, a sphere.
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace engine
