/*
 * Collects curves into a clip and maps playing time onto the clip's own time. Sampling goes
 * through PoseWriter, which calls back into clip_time and find_by_path here before it sets values
 * on the objects.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/pose_writer.h"
#include "engine/core/scene_object.h"

namespace engine {

AnimationClip& AnimationClip::add_track(std::string path, AnimatedProperty property, Curve curve) {
    length_ = std::max(length_, curve.end_time());
    tracks_.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::set_length(float seconds) {
    length_ = std::max(0.0f, seconds);
    return *this;
}

AnimationClip& AnimationClip::set_loops(bool loops) {
    loops_ = loops;
    return *this;
}

float AnimationClip::clip_time(float time) const {
    if (time <= 0.0f || length_ <= 0.0f) return 0.0f;
    if (!loops_) return std::min(time, length_);
    // With a length of 2, a time of 5 gives 1 and a time of exactly 2 gives 0, so the end of a
    // looping clip reads as its start.
    return std::fmod(time, length_);
}

// The writer lives for this one call, so Euler angles are not remembered from one sample to the
// next.
void AnimationClip::sample(SceneObject& root, float time) const {
    PoseWriter().write(root, *this, time);
}

SceneObject* find_by_path(SceneObject& root, std::string_view path) {
    Transform* at = &root.transform();
    while (!path.empty() && at != nullptr) {
        const std::size_t slash = path.find('/');
        at = at->find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == nullptr ? nullptr : &at->scene_object();
}

}  // namespace engine
