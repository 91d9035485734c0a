#pragma once

// Transform: where a scene object is. Local position, rotation and scale relative to the
// parent; world values derived from the chain of parents and cached until something in
// the chain changes. Left-handed, y up, z forward; angles in degrees.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class SceneObject;

// The space a rotation or translation axis is given in.
enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& scene_object() const { return *owner_; }

    // --- hierarchy ---
    Transform* parent() const { return parent_; }
    // Re-parents (null: to the scene root). With keep_world, the local values are
    // recomputed so that world position, rotation and scale stay as they are now.
    void set_parent(Transform* parent, bool keep_world = true);
    std::size_t child_count() const { return children_.size(); }
    Transform& child(std::size_t index) const { return *children_.at(index); }
    // The first direct child with this name.
    Transform* find(std::string_view name) const;
    Transform& root();
    bool is_child_of(const Transform& ancestor) const;
    std::size_t sibling_index() const;
    void set_sibling_index(std::size_t index);

    // --- local values ---
    Vector3 local_position() const { return local_position_; }
    void set_local_position(Vector3 position);
    Quaternion local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quaternion rotation);
    Vector3 local_scale() const { return local_scale_; }
    void set_local_scale(Vector3 scale);
    Vector3 local_euler_angles() const { return local_rotation_.euler_angles(); }
    void set_local_euler_angles(Vector3 degrees);

    // --- world values ---
    Vector3 position() const;
    void set_position(Vector3 position);
    Quaternion rotation() const;
    void set_rotation(Quaternion rotation);
    Vector3 euler_angles() const { return rotation().euler_angles(); }
    void set_euler_angles(Vector3 degrees);
    // World scale as far as a scale vector can express it (exact without skew).
    Vector3 lossy_scale() const;

    Vector3 right() const;
    Vector3 up() const;
    Vector3 forward() const;

    const Matrix4x4& local_to_world() const;
    const Matrix4x4& world_to_local() const;

    // Points take position, rotation and scale; directions only rotation; vectors
    // rotation and scale.
    Vector3 transform_point(Vector3 point) const;
    Vector3 inverse_transform_point(Vector3 point) const;
    Vector3 transform_direction(Vector3 direction) const;
    Vector3 inverse_transform_direction(Vector3 direction) const;
    Vector3 transform_vector(Vector3 vector) const;
    Vector3 inverse_transform_vector(Vector3 vector) const;

    // --- moves ---
    void translate(Vector3 offset, Space space = Space::Self);
    // Turns by `degrees` about `axis`, the axis taken in the object's own space (Self)
    // or in world space.
    void rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void rotate(Vector3 euler_degrees, Space space = Space::Self);
    void rotate_around(Vector3 point, Vector3 axis, float degrees);
    // Points forward at the target, keeping up towards world_up.
    void look_at(Vector3 target, Vector3 world_up = Vector3::up());

private:
    friend class SceneObject;
    friend class Runtime;

    void mark_dirty();
    void update_world() const;
    void detach_from_parent();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    Vector3 local_position_;
    Quaternion local_rotation_;
    Vector3 local_scale_{1.0f, 1.0f, 1.0f};

    mutable bool world_dirty_ = true;
    mutable bool inverse_dirty_ = true;
    mutable Matrix4x4 local_to_world_;
    mutable Matrix4x4 world_to_local_;
    mutable Quaternion world_rotation_;
};

}  // namespace engine
