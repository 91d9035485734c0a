#include "engine/math/vector2.h"

#include <cmath>
#include <ostream>

namespace engine {

float Vector2::angle(const Vector2& from, const Vector2& to) {
    if (from.magnitude() < mathf::min_normalize_length ||
        to.magnitude() < mathf::min_normalize_length) {
        return 0.0f;
    }
    // atan2 of (|cross|, dot) stays accurate for nearly parallel vectors, where acos of the
    // normalised dot product loses most of its digits.
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(std::fabs(cross), dot(from, to)) * mathf::rad2deg;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << '(' << v.x << ", " << v.y << ')';
}

}  // namespace engine
