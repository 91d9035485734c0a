/*
 * Stores each transform's position, rotation and scale relative to its parent and derives world
 * values from them on demand. Setters change the local values and mark the transform and its
 * subtree dirty; the next world read rebuilds the cached matrix and rotation, parents first. World
 * setters convert into the parent's space and then go through the local ones, so the local values
 * stay the single source.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/errors.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

// The scale part of `m` once `rotation` is taken out of it (exact when m has no skew).
Vector3 scale_without(const glm::mat3& m, Quaternion rotation) {
    // A rotation's transpose is its inverse, so rotation times scale leaves the scale on the
    // diagonal. A mirrored axis keeps its minus sign, which measuring column lengths would lose.
    glm::mat3 unrotated = glm::transpose(glm::mat3_cast(rotation.to_glm())) * m;
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

}  // namespace

// --- hierarchy ---

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_) return;
    // A cycle would make the walks up the parents, such as root and is_child_of, run forever.
    if (parent != nullptr && (parent == this || parent->is_child_of(*this))) {
        throw InvalidOperationError(
            "An object cannot become a child of itself or of its children.");
    }
    // World values are read while the old parent is still attached; after the detach they would be
    // computed without it.
    Vector3 world_position = position();
    Quaternion world_rotation = rotation();
    glm::mat3 world_linear(local_to_world().m);

    detach_from_parent();
    parent_ = parent;
    if (parent != nullptr) parent->children_.push_back(this);

    if (keep_world) {
        if (parent == nullptr) {
            local_position_ = world_position;
            local_rotation_ = world_rotation;
            local_scale_ = scale_without(world_linear, world_rotation);
        } else {
            // Each local value is the world value with the parent's part undone. Under an
            // unrotated parent of scale 2, an object of world scale 6 gets local scale 3.
            local_position_ = parent->inverse_transform_point(world_position);
            local_rotation_ = Quaternion::inverse(parent->rotation()) * world_rotation;
            glm::mat3 local_linear =
                glm::inverse(glm::mat3(parent->local_to_world().m)) * world_linear;
            local_scale_ = scale_without(local_linear, local_rotation_);
        }
    }
    // Needed even when the local values were left alone, because they now count from a different
    // parent.
    mark_dirty();

    Runtime& runtime = Runtime::current();
    // With a null parent there is no move: the object stays in the scene it was in.
    if (parent != nullptr) runtime.move_to_scene(*owner_, *parent->owner_->scene_);
    runtime.update_active_in_hierarchy(*owner_);
}

void Transform::detach_from_parent() {
    if (parent_ == nullptr) return;
    // Only the link is cut. Local values stay as they are, so keeping the world pose is up to the
    // caller.
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    mark_dirty();
}

Transform* Transform::find(std::string_view name) const {
    // Looks at direct children only and returns the first match in child order.
    for (Transform* child : children_)
        if (child->owner_->name() == name) return child;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

bool Transform::is_child_of(const Transform& ancestor) const {
    for (const Transform* t = parent_; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// --- cached world values ---

void Transform::mark_dirty() {
    // A clean transform has clean parents, so a dirty one has dirty children: stop there.
    if (world_dirty_) return;
    world_dirty_ = true;
    for (Transform* child : children_)
        child->mark_dirty();
}

void Transform::update_world() const {
    if (!world_dirty_) return;
    Matrix4x4 local = Matrix4x4::trs(local_position_, local_rotation_, local_scale_);
    if (parent_ != nullptr) {
        // The parent's getters bring the parent up to date first, which upholds the rule
        // mark_dirty relies on: a clean transform has clean parents. The local matrix stands on
        // the right so that it applies first.
        local_to_world_ = parent_->local_to_world() * local;
        // Rotation is carried separately because uneven scale above a rotated child skews the
        // matrix, and a rotation could not be read back from it exactly.
        world_rotation_ = parent_->rotation() * local_rotation_;
    } else {
        local_to_world_ = local;
        world_rotation_ = local_rotation_;
    }
    world_dirty_ = false;
    // The inverse goes stale only when a new matrix is stored, and world_to_local computes it when
    // first asked.
    inverse_dirty_ = true;
}

const Matrix4x4& Transform::local_to_world() const {
    update_world();
    return local_to_world_;
}

const Matrix4x4& Transform::world_to_local() const {
    update_world();
    if (inverse_dirty_) {
        world_to_local_ = local_to_world_.inverse();
        inverse_dirty_ = false;
    }
    return world_to_local_;
}

// --- local values ---

void Transform::set_local_position(Vector3 position) {
    local_position_ = position;
    mark_dirty();
}

void Transform::set_local_rotation(Quaternion rotation) {
    // rotate multiplies into the old value on each call, so without this rounding errors would
    // build up and the rotation would drift from unit length.
    local_rotation_ = rotation.normalized();
    mark_dirty();
}

void Transform::set_local_scale(Vector3 scale) {
    local_scale_ = scale;
    mark_dirty();
}

void Transform::set_local_euler_angles(Vector3 degrees) {
    set_local_rotation(Quaternion::euler(degrees));
}

// --- world values ---

Vector3 Transform::position() const {
    return local_to_world().get_position();
}

void Transform::set_position(Vector3 position) {
    // With an unrotated parent at (10, 0, 0) of scale 2, asking for world (14, 0, 0) stores local
    // (2, 0, 0).
    set_local_position(parent_ != nullptr ? parent_->inverse_transform_point(position) : position);
}

Quaternion Transform::rotation() const {
    update_world();
    return world_rotation_;
}

void Transform::set_rotation(Quaternion rotation) {
    // World rotation is parent times local, so the parent's inverse has to be applied on the left.
    set_local_rotation(parent_ != nullptr ? Quaternion::inverse(parent_->rotation()) * rotation
                                          : rotation);
}

void Transform::set_euler_angles(Vector3 degrees) {
    set_rotation(Quaternion::euler(degrees));
}

Vector3 Transform::lossy_scale() const {
    return scale_without(glm::mat3(local_to_world().m), rotation());
}

Vector3 Transform::right() const {
    return rotation() * Vector3::right();
}
Vector3 Transform::up() const {
    return rotation() * Vector3::up();
}
Vector3 Transform::forward() const {
    return rotation() * Vector3::forward();
}

Vector3 Transform::transform_point(Vector3 point) const {
    return local_to_world().multiply_point3x4(point);
}

Vector3 Transform::inverse_transform_point(Vector3 point) const {
    return world_to_local().multiply_point3x4(point);
}

Vector3 Transform::transform_direction(Vector3 direction) const {
    // Uses rotation alone, so the length is kept whatever the scale; transform_vector goes through
    // the matrix instead.
    return rotation() * direction;
}

Vector3 Transform::inverse_transform_direction(Vector3 direction) const {
    return Quaternion::inverse(rotation()) * direction;
}

Vector3 Transform::transform_vector(Vector3 vector) const {
    return local_to_world().multiply_vector(vector);
}

Vector3 Transform::inverse_transform_vector(Vector3 vector) const {
    return world_to_local().multiply_vector(vector);
}

// --- moves ---

void Transform::translate(Vector3 offset, Space space) {
    // A Self offset follows the object's axes but not its scale: one unit forward is one world
    // unit even at scale 2.
    set_position(position() + (space == Space::Self ? transform_direction(offset) : offset));
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
    Quaternion turn = Quaternion::angle_axis(degrees, axis);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as in the other
        // branch, about the world's.
        set_local_rotation(local_rotation_ * turn);
    } else {
        set_rotation(turn * rotation());
    }
}

void Transform::rotate(Vector3 euler_degrees, Space space) {
    Quaternion turn = Quaternion::euler(euler_degrees);
    if (space == Space::Self) {
        set_local_rotation(local_rotation_ * turn);
    } else {
        set_rotation(turn * rotation());
    }
}

void Transform::rotate_around(Vector3 point, Vector3 axis, float degrees) {
    Quaternion turn = Quaternion::angle_axis(degrees, axis);
    // The offset from the point is turned and added back. Half a turn about the up axis through
    // (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0). The same turn is then applied to the rotation, so
    // the object keeps the same side towards the point.
    set_position(point + turn * (position() - point));
    set_rotation(turn * rotation());
}

void Transform::look_at(Vector3 target, Vector3 world_up) {
    Vector3 direction = target - position();
    // Closer than about 0.00001 units there is no usable direction, so the rotation is left as it
    // was.
    if (direction.sqr_magnitude() < 1e-10f) return;
    set_rotation(Quaternion::look_rotation(direction, world_up));
}

}  // namespace engine
