#pragma once

// A half-line used for picking and collision queries.

#include "engine/math/vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    // Unit length when built through the constructor, so distances along the ray are metres.
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    Ray(const Vector3& in_origin, const Vector3& in_direction)
        : origin(in_origin), direction(in_direction.normalized()) {}

    constexpr Vector3 get_point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
