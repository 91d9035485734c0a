#pragma once

// Three decorative tween starters that UI objects carry: after Delay seconds of game time
// (from the component's first frame) they set their own object's local rotation, position
// or uniform scale to From and tween it to To over Duration, once or, with Loop, for ever.
// The rotation restarts from From on every pass; the move and the scale go back and forth.
// The tweens use the tweening library's default ease.

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"

class UGUITweemRotate : public engine::Component {
public:
    engine::Vector3 From;  // Euler angles, degrees
    engine::Vector3 To;
    bool Loop = false;
    float Duration = 0.3f;
    float Delay = 0.0f;

    engine::Routine StartAmin();

protected:
    void on_first_frame() override;
};

class UGUITweenMove : public engine::Component {
public:
    engine::Vector3 From;  // local position
    engine::Vector3 To;
    bool Loop = false;
    float Duration = 0.3f;
    float Delay = 0.0f;

    engine::Routine StartAmin();

protected:
    void on_first_frame() override;
};

class UGUITweenScale : public engine::Component {
public:
    float From = 1.0f;  // uniform local scale
    float To = 1.0f;
    bool Loop = false;
    float Duration = 0.3f;
    float Delay = 0.0f;

    engine::Routine StartAmin();
    // Ends the looping tween where it is, cancels a start still waiting, and sets the scale
    // back to 1. A tween that plays once is not kept, so it runs on to To.
    void StopAnim();

protected:
    void on_first_frame() override;

private:
    engine::Tween tween;
};
