#pragma once

// ToolsItem: a tool of the rig (the clamp, the brush, the baker). Every frame it eases
// towards its target point by ten times the frame time of the gap, unless it is frozen:
// touching the pot freezes it for a while, and a freeze ends by itself at the latest after
// the time it was given.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace GameUtils::Control {

class ToolsItem : public engine::Component {
public:
    ToolsItem();

    bool isTargetFreezed = false;
    engine::Vector3 targetPos;  // world space
    // Shown exactly while the tool is frozen (scene data).
    engine::Ref<engine::SceneObject> _Effects;

    // A freeze begun from the unfrozen state schedules its own end ("Defreeze") after
    // maxFreezedTime seconds; scheduled ends are never cancelled.
    void SetFreeze(bool isFreezed, float maxFreezedTime);
    void SetTargetPos(engine::Vector3 pos) { targetPos = pos; }
    // Straight to the target, frozen or not: a new press puts the tool under the finger.
    void JumpToTarget();

protected:
    void on_create() override;
    void on_frame() override;

private:
    void Defreeze();
    void MoveTarget();
    void ShowEffects(bool shown);
};

}  // namespace GameUtils::Control
