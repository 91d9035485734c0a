#pragma once

// Sphere, box and capsule colliders. Their sizes are in the object's own space: a sphere's
// radius grows with the largest of the object's scale factors, a capsule's radius with the
// larger of the two across its axis and its height with the one along it.

#include <memory>

#include "engine/math/vector3.h"
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float radius);

protected:
    std::unique_ptr<btCollisionShape> make_shape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider final : public Collider {
public:
    Vector3 size() const { return size_; }
    void set_size(Vector3 size);

protected:
    std::unique_ptr<btCollisionShape> make_shape(const Vector3& scale) const override;

private:
    Vector3 size_ = Vector3::one();
};

// A cylinder with a half sphere on each end; the height includes the ends.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float radius);
    float height() const { return height_; }
    void set_height(float height);
    // The axis it lies along: 0 x, 1 y, 2 z. Raises ArgumentError for any other.
    int direction() const { return direction_; }
    void set_direction(int direction);

protected:
    std::unique_ptr<btCollisionShape> make_shape(const Vector3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
