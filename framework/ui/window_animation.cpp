/*
 * Turns a window's list of animation steps into one tween sequence. Both public play methods go
 * through Play, which validates the whole list, then in a single loop sets each target to its
 * start value and appends its tween, and finally hooks the finish event to the sequence's
 * completion. Nothing is kept between plays, so the lists can be edited before the next one.
 */
#include "framework/ui/window_animation.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "framework/ui/component_extension.h"

namespace GameUtils::UI {

namespace {

void Check(const std::vector<WindowAnimationData>& steps, const char* listName) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const WindowAnimationData& step = steps[i];
        if (!step.Target)
            throw engine::ArgumentError(
                "Step " + std::to_string(i) + " of the window animation has no target.", listName);
        // Written as a negated comparison so that NaN is refused along with negatives; a duration
        // of zero passes.
        if (!(step.Duration >= 0.0f))
            throw engine::ArgumentError(
                "Step " + std::to_string(i) + " of the window animation has a negative duration.",
                listName);
    }
}

}  // namespace

void WindowAnimation::on_create() {
    windowBase = get_component<WindowBase>();
}

void WindowAnimation::PlayOpenWindowAnimation() {
    Play(OpenWindowAnimationDatas, OpenAnimationFinish, "OpenWindowAnimationDatas");
}

void WindowAnimation::PlayCloseWindowAnimation() {
    Play(CloseWindowAnimationDatas, CloseAnimationFinish, "CloseWindowAnimationDatas");
}

void WindowAnimation::Play(const std::vector<WindowAnimationData>& steps, engine::Event<>& finish,
                           const char* listName) {
    if (steps.empty()) {
        finish.invoke();
        return;
    }
    // Checked first, so that a bad step leaves no half-applied start values behind.
    Check(steps, listName);

    // Read once before the loop, so a step that moves the root itself does not shift the goals of
    // the steps after it.
    const engine::Vector3 root = transform().position();
    engine::Sequence sequence = engine::Sequence::create();
    for (const WindowAnimationData& step : steps) {
        engine::SceneObject& target = *step.Target;
        engine::Transform& t = target.transform();
        engine::Tween tween;
        switch (step.WindowAnimType) {
            case WindowAnimationType::Alpha: {
                auto& group = GetOrAddComponentEx<engine::CanvasGroup>(target);
                // Applied while the sequence is being built, not when the step's turn comes: an
                // object that fades in third is already at AlphaFrom during the first two steps.
                // When two steps drive the same property of one target, the later start value is
                // the one left standing.
                group.alpha = step.AlphaFrom;
                tween = engine::fade(group, step.AlphaTo, step.Duration);
                break;
            }
            case WindowAnimationType::Position:
                t.set_local_position(step.PositionFrom);
                // The start is local but the goal is in world space: with the root at (100, 50, 0)
                // and PositionTo (0, 20, 0), the target ends at world (100, 70, 0).
                tween = engine::Tween::position(t, step.PositionTo + root, step.Duration);
                break;
            case WindowAnimationType::Rotate:
                t.set_local_euler_angles(step.RotateFrom);
                tween = engine::Tween::local_rotation(t, step.RotateTo, step.Duration);
                break;
            case WindowAnimationType::Scale:
                t.set_local_scale(step.ScaleFrom);
                tween = engine::Tween::local_scale(t, step.ScaleTo, step.Duration);
                break;
            default:
                continue;  // a kind this version does not know adds nothing
        }
        tween.set_ease(step.Cuve);
        if (step.StartDelay > 0.0f) tween.set_delay(step.StartDelay);
        sequence.append(tween);
    }
    // The sequence outlives the window if need be; a destroyed window raises nothing.
    engine::Ref<WindowAnimation> self(this);
    // The event is a member of this component, so the pointer is good only while self is; the
    // callback must test self before using it.
    engine::Event<>* event = &finish;
    sequence.on_complete([self, event] {
        if (self) event->invoke();
    });
}

}  // namespace GameUtils::UI
