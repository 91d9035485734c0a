#pragma once

// AnimationClip: curves over time for properties of an object and its descendants, made in
// scene code. Each track names its object by a path of child names below the animated
// object ("Shield/Left"; "" for the object itself).

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/curve.h"

namespace engine {

class SceneObject;

enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerAnglesX,  // degrees
    LocalEulerAnglesY,
    LocalEulerAnglesZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    Active,  // active at 0.5 and above
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property;
    Curve curve;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // Adds a track; the clip's length grows to the curve's last key if that is later.
    AnimationClip& add_track(std::string path, AnimatedProperty property, Curve curve);
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }

    // Seconds; raised by add_track, or set outright.
    float length() const { return length_; }
    AnimationClip& set_length(float seconds);

    bool loops() const { return loops_; }
    AnimationClip& set_loops(bool loops);

    // The time within the clip that `time` seconds of playing reach: wrapped when the clip
    // loops, held at its length otherwise.
    float clip_time(float time) const;

    // Poses the objects under `root` as the clip has them `time` seconds in (clip_time).
    // Tracks whose path names no object are left out.
    void sample(SceneObject& root, float time) const;

private:
    std::string name_;
    std::vector<AnimationTrack> tracks_;
    float length_ = 0.0f;
    bool loops_ = false;
};

// The object `path` names below `root`: child names joined by '/', "" for root itself.
SceneObject* find_by_path(SceneObject& root, std::string_view path);

}  // namespace engine
