/*
 * Builds a plane from three points and finds where a ray crosses one.
 */
#include "engine/math/plane.h"

namespace engine {

// distance reads normal, so normal must stay declared first.
Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::cross(b - a, c - a).normalized()), distance(-Vector3::dot(normal, a)) {}

bool Plane::raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::dot(ray.direction, normal);
    if (mathf::approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // An origin 5 units above, heading straight down, gives -5 / -1 = 5.
    enter = -get_distance_to_point(ray.origin) / along;
    return enter > 0.0f;
}

}  // namespace engine
