#pragma once

// WindowAnimation: a window's open and close animations. Each is a list of steps that fade,
// move, rotate or scale one object of the window; playing a list applies every step's start
// value at once, then runs the steps one after another as one tween sequence and raises the
// list's finish event when the last step ends (at once for an empty list).

#include <cstdint>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector3.h"
#include "framework/ui/editor_meta.h"
#include "framework/ui/window_base.h"

namespace GameUtils::UI {

enum class WindowAnimationType : std::int32_t {
    Alpha = 0,     // the target's canvas group's alpha (a group is added when missing)
    Position = 1,  // the target's position
    Rotate = 2,    // its local rotation
    Scale = 3,     // its local scale
};

// One step. Times are seconds; rotations Euler angles in degrees.
struct WindowAnimationData {
    engine::Ref<engine::SceneObject> Target{};
    WindowAnimationType WindowAnimType = WindowAnimationType::Alpha;
    // Counted from the end of the step before; zero or less is no delay.
    float StartDelay = 0.0f;
    float Duration = 0.3f;
    float AlphaFrom = 0.0f;
    float AlphaTo = 0.0f;
    // Relative to the target's parent.
    engine::Vector3 PositionFrom{};
    // An offset from the window root's world position as it is when the animation is played.
    engine::Vector3 PositionTo{};
    engine::Vector3 RotateFrom{};
    engine::Vector3 RotateTo{};
    engine::Vector3 ScaleFrom{};
    engine::Vector3 ScaleTo{};
    // The step's progress at elapsed time e is Cuve's value at e / Duration.
    engine::Curve Cuve{};
};

class WindowAnimation : public engine::Component {
public:
    using RequiredComponents = engine::Requires<WindowBase>;

    std::vector<WindowAnimationData> OpenWindowAnimationDatas;
    engine::Event<> OpenAnimationFinish;
    std::vector<WindowAnimationData> CloseWindowAnimationDatas;
    engine::Event<> CloseAnimationFinish;

    static constexpr EditorField kEditorFields[] = {
        {.field = "OpenWindowAnimationDatas", .heading = "界面开启动画"},
        {.field = "OpenAnimationFinish", .heading = "界面开启动画结束回调"},
        {.field = "CloseWindowAnimationDatas", .heading = "界面关闭动画"},
        {.field = "CloseAnimationFinish", .heading = "界面关闭动画结束回调"},
    };

    // Every play builds a sequence of its own: a second play while the first runs leaves
    // both to run out, each raising the finish event. A step without a target, or with a
    // negative duration, raises ArgumentError before anything is changed.
    void PlayOpenWindowAnimation();
    void PlayCloseWindowAnimation();

protected:
    void on_create() override;

private:
    void Play(const std::vector<WindowAnimationData>& steps, engine::Event<>& finish,
              const char* listName);

    engine::Ref<WindowBase> windowBase;
};

}  // namespace GameUtils::UI
