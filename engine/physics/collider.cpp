#include "engine/physics/collider.h"

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::to_bt;

namespace {

// Bitwise: the scale read from an unchanged transform is the same every time, and any real
// change must reach the shape.
bool same_scale(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

Collider::Collider() : object_(std::make_unique<btCollisionObject>()) {
    object_->setUserPointer(this);
}

Collider::~Collider() {
    // Destroyed without its hooks (a runtime giving up on a scene): leave the world quietly.
    if (world_ != nullptr) world_->remove(*this, true);
}

void Collider::set_trigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (world_ != nullptr) world_->refilter(*this);
}

Bounds Collider::bounds() const {
    sync();
    const btTransform& where = object_->getWorldTransform();
    if (!shape_) return Bounds(physics_detail::from_bt(where.getOrigin()), Vector3::zero());
    btVector3 min, max;
    shape_->getAabb(where, min, max);
    Bounds out;
    out.set_min_max(physics_detail::from_bt(min), physics_detail::from_bt(max));
    return out;
}

void Collider::on_enable() {
    Runtime::current().system<PhysicsWorld>().add(*this);
}

void Collider::on_disable() {
    if (world_ != nullptr) world_->remove(*this, false);
}

void Collider::rebuild_shape() {
    const Vector3 scale = transform().lossy_scale();
    replace_shape(make_shape(scale), scale);
}

void Collider::replace_shape(std::unique_ptr<btCollisionShape> shape, const Vector3& scale) const {
    // The Bullet object lets go of the old shape before it is freed.
    std::unique_ptr<btCollisionShape> old = std::move(shape_);
    shape_ = std::move(shape);
    shape_scale_ = scale;
    shape_dirty_ = false;
    if (shape_) object_->setCollisionShape(shape_.get());
    if (world_ != nullptr) world_->reshaped(const_cast<Collider&>(*this));
    if (!shape_) object_->setCollisionShape(nullptr);  // out of the world by now
}

void Collider::sync() const {
    // The transform first: a shape made here enters the Bullet world where the object is.
    const Transform& t = transform();
    btTransform where;
    where.setOrigin(to_bt(t.transform_point(center_)));
    where.setRotation(to_bt(t.rotation()));
    object_->setWorldTransform(where);

    const Vector3 scale = t.lossy_scale();
    if (shape_dirty_) {
        if (shape_ && refill_shape(*shape_, scale)) {
            shape_scale_ = scale;
            shape_dirty_ = false;
            if (world_ != nullptr) world_->reshaped(const_cast<Collider&>(*this));
        } else {
            replace_shape(make_shape(scale), scale);
        }
    } else if (shape_ && !same_scale(scale, shape_scale_)) {
        if (rescale_shape(*shape_, scale)) {
            shape_scale_ = scale;
            if (world_ != nullptr) world_->reshaped(const_cast<Collider&>(*this));
        } else {
            replace_shape(make_shape(scale), scale);
        }
    }
}

}  // namespace engine
