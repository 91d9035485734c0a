/*
 * Applies a clip to an object tree in two passes: the first evaluates the tracks and groups their
 * values by object, the second sets them on the transforms. Axes without a track keep their
 * current values. For rotations, start_angles supplies the angles to merge into and remember
 * stores the result for the next write, so one writer should be kept for as long as the animation
 * plays.
 */
#include "engine/anim/pose_writer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/anim/animation_clip.h"

namespace engine {

namespace {

// What the clip sets on one object this time; unset axes keep their values.
struct Change {
    SceneObject* object = nullptr;
    std::array<std::optional<float>, 3> position;
    std::array<std::optional<float>, 3> euler;
    std::array<std::optional<float>, 3> scale;
    std::optional<bool> active;
};

bool any(const std::array<std::optional<float>, 3>& axes) {
    return axes[0] || axes[1] || axes[2];
}

Vector3 merged(Vector3 base, const std::array<std::optional<float>, 3>& axes) {
    for (int i = 0; i < 3; ++i)
        if (axes[i]) base[i] = *axes[i];
    return base;
}

void record(Change& change, AnimatedProperty property, float value) {
    // The subtractions below turn the property into an axis index from 0 to 2. They depend on the
    // enum listing position, Euler angles and scale in that order, each as X, Y, Z.
    const int p = static_cast<int>(property);
    if (property == AnimatedProperty::Active) {
        change.active = value >= 0.5f;
    } else if (p <= static_cast<int>(AnimatedProperty::LocalPositionZ)) {
        change.position[p - static_cast<int>(AnimatedProperty::LocalPositionX)] = value;
    } else if (p <= static_cast<int>(AnimatedProperty::LocalEulerAnglesZ)) {
        change.euler[p - static_cast<int>(AnimatedProperty::LocalEulerAnglesX)] = value;
    } else {
        change.scale[p - static_cast<int>(AnimatedProperty::LocalScaleX)] = value;
    }
}

}  // namespace

void PoseWriter::write(SceneObject& root, const AnimationClip& clip, float time) {
    const float at = clip.clip_time(time);
    std::vector<Change> changes;
    for (const AnimationTrack& track : clip.tracks()) {
        SceneObject* object = find_by_path(root, track.path);
        if (object == nullptr) continue;
        auto it = std::find_if(changes.begin(), changes.end(),
                               [&](const Change& c) { return c.object == object; });
        if (it == changes.end()) {
            it = changes.emplace(changes.end());
            it->object = object;
        }
        // When two tracks drive the same property of the same object, the later one overwrites the
        // earlier.
        record(*it, track.property, track.curve.evaluate(at));
    }

    for (const Change& change : changes) {
        Transform& transform = change.object->transform();
        if (any(change.position))
            transform.set_local_position(merged(transform.local_position(), change.position));
        if (any(change.euler)) {
            // If the last write left (100, 0, 0) and the clip animates just Y, now at 30, the
            // merge gives (100, 30, 0).
            const Vector3 euler = merged(start_angles(*change.object), change.euler);
            transform.set_local_euler_angles(euler);
            // The rotation is read back from the transform, not computed here, so that the next
            // comparison is against what the transform really holds.
            remember(*change.object, euler, transform.local_rotation());
        }
        if (any(change.scale))
            transform.set_local_scale(merged(transform.local_scale(), change.scale));
        if (change.active) change.object->set_active(*change.active);
    }
}

Vector3 PoseWriter::start_angles(SceneObject& object) const {
    const Quaternion now = object.transform().local_rotation();
    for (const Remembered& r : remembered_) {
        // A rotation that differs from the one written was changed by other code, so the
        // remembered angles no longer describe it and the transform's own angles are used.
        if (r.object.get() == &object && r.written == now) return r.euler;
    }
    return object.transform().local_euler_angles();
}

void PoseWriter::remember(SceneObject& object, Vector3 euler, Quaternion written) {
    // Dropping the object's old entry keeps one entry per object, and dropping entries whose
    // object is gone keeps the list from growing.
    std::erase_if(remembered_,
                  [&](const Remembered& r) { return !r.object || r.object == &object; });
    remembered_.push_back({Ref<SceneObject>(object), euler, written});
}

}  // namespace engine
