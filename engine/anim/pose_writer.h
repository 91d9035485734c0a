#pragma once

// PoseWriter: sets a clip's sampled values on the objects it animates. The tracks of one
// object are gathered first, so its position, rotation and scale are each set once.
//
// Euler tracks set some angles of a rotation and keep the others. Reading the kept angles
// back from the quaternion can give another triple for the same rotation (x beyond 90,
// say), which mixed with the animated angles would turn the object wrongly; so the writer
// remembers the angles it wrote and starts from them while the rotation is still its own.

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class AnimationClip;

class PoseWriter {
public:
    void write(SceneObject& root, const AnimationClip& clip, float time);

private:
    struct Remembered {
        Ref<SceneObject> object;
        Vector3 euler;
        Quaternion written;
    };
    Vector3 start_angles(SceneObject& object) const;
    void remember(SceneObject& object, Vector3 euler, Quaternion written);

    std::vector<Remembered> remembered_;
};

}  // namespace engine
