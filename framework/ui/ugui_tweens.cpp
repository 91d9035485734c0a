/*
 * Runs each component's animation as a coroutine started on its first frame: it sleeps for Delay,
 * puts the object at From, then leaves the motion to the tweening library. Only the scale keeps a
 * handle, and only to a looping tween.
 */
#include "framework/ui/ugui_tweens.h"

#include "engine/core/transform.h"

// --- UGUITweemRotate ---

engine::Routine UGUITweemRotate::StartAmin() {
    co_await engine::wait_seconds{Delay};
    // Set after the wait, so the object keeps its own rotation during Delay; the tween is given no
    // start value and runs from here.
    transform().set_local_euler_angles(From);
    engine::Tween t = engine::Tween::local_rotation(transform(), To, Duration);
    if (Loop) t.set_loops(-1, engine::LoopType::Restart);
}

void UGUITweemRotate::on_first_frame() {
    start_routine(StartAmin());
}

// --- UGUITweenMove ---

engine::Routine UGUITweenMove::StartAmin() {
    co_await engine::wait_seconds{Delay};
    transform().set_local_position(From);
    engine::Tween t = engine::Tween::local_position(transform(), To, Duration);
    if (Loop) t.set_loops(-1, engine::LoopType::Yoyo);
}

void UGUITweenMove::on_first_frame() {
    start_routine(StartAmin());
}

// --- UGUITweenScale ---

engine::Routine UGUITweenScale::StartAmin() {
    co_await engine::wait_seconds{Delay};
    transform().set_local_scale({From, From, From});
    engine::Tween t = engine::Tween::local_scale(transform(), {To, To, To}, Duration);
    if (Loop) {
        t.set_loops(-1, engine::LoopType::Yoyo);
        tween = t;
    }
}

// Killing comes before the reset, or the running tween would overwrite the scale of 1.
void UGUITweenScale::StopAnim() {
    tween.kill();
    tween = {};
    stop_all_routines();
    transform().set_local_scale({1.0f, 1.0f, 1.0f});
}

void UGUITweenScale::on_first_frame() {
    start_routine(StartAmin());
}
