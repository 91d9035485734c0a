/*
 * Works out what the canvas groups on an object and its ancestors add up to. The three queries
 * share one upward walk and differ only in how they combine the groups: a product for alpha, a
 * logical and for the flags. With no enabled group the results are 1 and true.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Visits the enabled groups from the object up, until a group ignores its parents.
template <class F>
void for_each_group(const SceneObject& object, F&& visit) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : t->scene_object().get_components<CanvasGroup>()) {
            // A disabled group adds nothing, and its ignore_parent_groups does not end the walk
            // either.
            if (!group->enabled()) continue;
            visit(*group);
            stop = stop || group->ignore_parent_groups;
        }
        // Tested after the inner loop, so the other groups on the same object still count.
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::effective_alpha(const SceneObject& object) {
    float alpha = 1.0f;
    // Two nested groups at 0.5 give 0.25.
    for_each_group(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::effective_interactable(const SceneObject& object) {
    bool interactable = true;
    for_each_group(object,
                   [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
    return interactable;
}

bool CanvasGroup::effective_blocks_raycasts(const SceneObject& object) {
    bool blocks = true;
    for_each_group(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocks_raycasts; });
    return blocks;
}

Tween fade(CanvasGroup& group, float end, float duration) {
    CanvasGroup* target = &group;
    // The lambdas hold a bare pointer; binding the group as target keeps them from being called
    // once it is destroyed.
    return Tween::to([target] { return target->alpha; }, [target](float a) { target->alpha = a; },
                     end, duration)
        .set_target(group);
}

}  // namespace engine
