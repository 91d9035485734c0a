#include "engine/math/bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace engine {

bool Bounds::contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
           point.z >= lo.z && point.z <= hi.z;
}

bool Bounds::intersects(const Bounds& other) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 other_lo = other.min();
    const Vector3 other_hi = other.max();
    return lo.x <= other_hi.x && hi.x >= other_lo.x && lo.y <= other_hi.y && hi.y >= other_lo.y &&
           lo.z <= other_hi.z && hi.z >= other_lo.z;
}

Vector3 Bounds::closest_point(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return {std::clamp(point.x, lo.x, hi.x), std::clamp(point.y, lo.y, hi.y),
            std::clamp(point.z, lo.z, hi.z)};
}

float Bounds::sqr_distance(const Vector3& point) const {
    return (closest_point(point) - point).sqr_magnitude();
}

bool Bounds::intersect_ray(const Ray& ray, float& distance) const {
    distance = 0.0f;
    const Vector3 lo = min();
    const Vector3 hi = max();
    float enter = 0.0f;  // only hits in front of the origin count
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        if (d == 0.0f) {
            // Parallel to this slab: either always inside it or never.
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    distance = enter;
    return true;
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "center: " << b.center << ", extents: " << b.extents;
}

Bounds transform_bounds(const Matrix4x4& m, const Bounds& b) {
    // Each world extent is the sum of the local extents' reach along that axis, which is what
    // the absolute values of the 3x3 part give; the centre just moves with the transform.
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        extents[row] = std::fabs(m(row, 0)) * b.extents.x + std::fabs(m(row, 1)) * b.extents.y +
                       std::fabs(m(row, 2)) * b.extents.z;
    }
    Bounds result;
    result.center = m.multiply_point3x4(b.center);
    result.extents = extents;
    return result;
}

}  // namespace engine
