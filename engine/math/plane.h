#pragma once

// An infinite plane: the points p with dot(normal, p) + distance == 0.

#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    constexpr Plane() = default;
    // The plane through in_point facing along in_normal (normalised here).
    Plane(const Vector3& in_normal, const Vector3& in_point)
        : normal(in_normal.normalized()), distance(-Vector3::dot(normal, in_point)) {}
    // The normal is normalised; d is kept as the offset term for that unit normal.
    Plane(const Vector3& in_normal, float d) : normal(in_normal.normalized()), distance(d) {}
    // The plane through three points; the normal faces the side from which a, b, c run
    // clockwise. Collinear points leave a zero normal.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    // Signed: positive on the side the normal points to.
    constexpr float get_distance_to_point(const Vector3& p) const {
        return Vector3::dot(normal, p) + distance;
    }
    // True on the side the normal points to; points on the plane count as behind.
    constexpr bool get_side(const Vector3& p) const { return get_distance_to_point(p) > 0.0f; }
    constexpr bool same_side(const Vector3& a, const Vector3& b) const {
        return get_side(a) == get_side(b);
    }
    constexpr Vector3 closest_point_on_plane(const Vector3& p) const {
        return p - normal * get_distance_to_point(p);
    }
    constexpr Plane flipped() const {
        Plane result;
        result.normal = -normal;
        result.distance = -distance;
        return result;
    }
    // Moves the plane by offset, keeping its orientation.
    constexpr void translate(const Vector3& offset) { distance -= Vector3::dot(normal, offset); }

    // enter receives the signed distance along the ray to where it meets the plane. Returns
    // true only for a meeting point in front of the origin; a ray parallel to the plane
    // returns false with enter = 0.
    bool raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
