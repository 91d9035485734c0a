#pragma once

// An axis-aligned box, kept as centre and half-size because that is what culling and
// transforms use most.

#include <iosfwd>

#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    // Half the size along each axis.
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& in_center, const Vector3& size)
        : center(in_center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void set_size(const Vector3& size) { extents = size * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void set_min_max(const Vector3& min_corner, const Vector3& max_corner) {
        extents = (max_corner - min_corner) * 0.5f;
        center = min_corner + extents;
    }

    // Grows the box just enough to hold point (or other).
    constexpr void encapsulate(const Vector3& point) {
        set_min_max(Vector3::min(min(), point), Vector3::max(max(), point));
    }
    constexpr void encapsulate(const Bounds& other) {
        set_min_max(Vector3::min(min(), other.min()), Vector3::max(max(), other.max()));
    }
    // amount is added to the size, so each face moves out by half of it.
    constexpr void expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
    constexpr void expand(const Vector3& amount) { extents += amount * 0.5f; }

    // Points on the surface count as inside.
    bool contains(const Vector3& point) const;
    // Boxes that only touch count as intersecting.
    bool intersects(const Bounds& other) const;
    // The point of the box nearest to point; point itself when inside.
    Vector3 closest_point(const Vector3& point) const;
    float sqr_distance(const Vector3& point) const;
    // Slab test. On a hit, distance is how far along the ray the box is entered (0 when the
    // origin is inside); on a miss it is 0.
    bool intersect_ray(const Ray& ray, float& distance) const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

// Prints "center: (x, y, z), extents: (x, y, z)".
std::ostream& operator<<(std::ostream& os, const Bounds& b);

// The axis-aligned box around b after the affine transform m, e.g. a mesh's local bounds
// taken to world space. It is tight around the transformed box, not around the mesh itself.
Bounds transform_bounds(const Matrix4x4& m, const Bounds& b);

}  // namespace engine
