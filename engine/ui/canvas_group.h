#pragma once

// CanvasGroup: fades, locks or lets the pointer through a part of the UI. Nested groups
// multiply their alpha; a group that does not block raycasts lets the pointer through to
// what lies below; an uninteractable group makes the controls below it uninteractable.

#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks_raycasts = true;
    // Stops the parents' groups from reaching below this one.
    bool ignore_parent_groups = false;

    float Alpha() const { return alpha; }

    // The product of the alphas of the groups on an object and above it.
    static float effective_alpha(const SceneObject& object);
    static bool effective_interactable(const SceneObject& object);
    static bool effective_blocks_raycasts(const SceneObject& object);
};

// Fades a group's alpha to `end` over `duration` seconds; the tween lets go of a destroyed group.
Tween fade(CanvasGroup& group, float end, float duration);

}  // namespace engine
