#pragma once

// Collider: the shape of a scene object for contacts and ray casts. While it is enabled on an
// active object it belongs to the runtime's PhysicsWorld, which keeps a Bullet collision object
// for it in step with the transform: position and rotation, the centre offset, and the lossy
// scale of the object as the shape's scale.

#include <memory>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/vector3.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;

    // Offset of the shape in the object's own (scaled, rotated) space.
    Vector3 center() const { return center_; }
    void set_center(Vector3 center) { center_ = center; }

    // A trigger reports contacts; pairs of which neither is a trigger report nothing.
    bool is_trigger() const { return trigger_; }
    void set_trigger(bool trigger);

    // The world-space box around the shape where the object is now; an empty box at the
    // centre when there is no shape (a mesh collider without a mesh).
    Bounds bounds() const;

protected:
    Collider();

    void on_enable() override;
    void on_disable() override;

    // The shape for the current parameters at the object's world scale (signed), or null for
    // none. Shapes are made in the collider's own frame, centred on its centre.
    virtual std::unique_ptr<btCollisionShape> make_shape(const Vector3& scale) const = 0;
    // Applies a new world scale to the shape in place; false when it must be made anew.
    // Refills the shape it has from new data, without making a new one; false when it cannot.
    virtual bool refill_shape(btCollisionShape& /*shape*/, const Vector3& /*scale*/) const {
        return false;
    }
    virtual bool rescale_shape(btCollisionShape& /*shape*/, const Vector3& /*scale*/) const {
        return false;
    }

    // The shape is made again before the next step, query or bounds().
    void invalidate_shape() { shape_dirty_ = true; }
    // Makes the shape again now.
    void rebuild_shape();
    btCollisionShape* shape() const { return shape_.get(); }

private:
    friend class PhysicsWorld;

    // Brings the Bullet object in line with the transform, and the shape with the parameters
    // and the scale.
    void sync() const;
    void replace_shape(std::unique_ptr<btCollisionShape> shape, const Vector3& scale) const;

    Vector3 center_;
    bool trigger_ = false;

    // Bullet state, kept in step lazily (also from const queries).
    std::unique_ptr<btCollisionObject> object_;
    mutable std::unique_ptr<btCollisionShape> shape_;
    mutable Vector3 shape_scale_;
    mutable bool shape_dirty_ = true;

    PhysicsWorld* world_ = nullptr;  // set while registered
    bool in_bullet_ = false;         // its object is in the Bullet world
};

}  // namespace engine
