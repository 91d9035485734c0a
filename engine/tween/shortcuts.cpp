// The Tween shortcuts: common properties of cameras and transforms, each bound to its
// component or object so that it never writes to one that has been destroyed.

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace engine {

namespace {

// One axis of the world position, the other two as they are at each step.
Tween world_axis(Transform& transform, int axis, float end, float duration) {
    // The lambdas outlive this call, so they hold a copy of the pointer, not the reference
    // parameter; the target set below guards its use.
    Transform* t = &transform;
    return Tween::to([t, axis] { return t->position()[axis]; },
                     [t, axis](float v) {
                         // Reading the position afresh lets tweens on different axes run together:
                         // one on x keeps the height that one on y has just written.
                         Vector3 p = t->position();
                         p[axis] = v;
                         t->set_position(p);
                     },
                     end, duration)
        .set_target(transform.scene_object());
}

}  // namespace

Tween Tween::field_of_view(Camera& camera, float end, float duration) {
    Camera* c = &camera;
    // The target is the camera component itself, while the transform shortcuts bind to the scene
    // object.
    return to([c] { return c->field_of_view; }, [c](float v) { c->field_of_view = v; }, end,
              duration)
        .set_target(camera);
}

Tween Tween::position(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    // The world position is written at each step, so the object keeps to its path even if its
    // parent moves meanwhile.
    return to([t] { return t->position(); }, [t](Vector3 v) { t->set_position(v); }, end, duration)
        .set_target(transform.scene_object());
}

Tween Tween::position_x(Transform& transform, float end, float duration) {
    return world_axis(transform, 0, end, duration);
}

Tween Tween::position_y(Transform& transform, float end, float duration) {
    return world_axis(transform, 1, end, duration);
}

Tween Tween::position_z(Transform& transform, float end, float duration) {
    return world_axis(transform, 2, end, duration);
}

Tween Tween::local_position(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    // Relative to the parent, so a parent that moves during the tween carries the object along.
    return to([t] { return t->local_position(); }, [t](Vector3 v) { t->set_local_position(v); },
              end, duration)
        .set_target(transform.scene_object());
}

Tween Tween::local_rotation(Transform& transform, Vector3 end_degrees, float duration) {
    Transform* t = &transform;
    // The angles become a quaternion once, here, and the tween runs between orientations rather
    // than angles. Whole turns are therefore lost: 360 degrees about an axis ends in the same
    // orientation as 0.
    return to([t] { return t->local_rotation(); }, [t](Quaternion q) { t->set_local_rotation(q); },
              Quaternion::euler(end_degrees), duration)
        .set_target(transform.scene_object());
}

Tween Tween::local_scale(Transform& transform, Vector3 end, float duration) {
    Transform* t = &transform;
    // As with position, all three axes are written at each step, so a second scale tween on the
    // same transform would overwrite this one's values.
    return to([t] { return t->local_scale(); }, [t](Vector3 v) { t->set_local_scale(v); }, end,
              duration)
        .set_target(transform.scene_object());
}

}  // namespace engine
