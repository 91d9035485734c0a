/*
 * Moves a tool by closing part of the gap to targetPos each frame; a freeze stops this easing but
 * not JumpToTarget.
 */
#include "game/tools/tools_item.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace GameUtils::Control {

ToolsItem::ToolsItem() { register_call("Defreeze", [this] { Defreeze(); }); }

void ToolsItem::on_create() { targetPos = transform().position(); }

void ToolsItem::on_frame() {
    if (transform().position() != targetPos && !isTargetFreezed) MoveTarget();
}

void ToolsItem::JumpToTarget() { transform().set_position(targetPos); }

void ToolsItem::SetFreeze(bool isFreezed, float maxFreezedTime) {
    // Tested before the flag changes, so repeated calls during a freeze schedule no further end.
    if (!isTargetFreezed) call_later("Defreeze", maxFreezedTime);
    isTargetFreezed = isFreezed;
    ShowEffects(isFreezed);
}

void ToolsItem::Defreeze() {
    isTargetFreezed = false;
    ShowEffects(false);
}

void ToolsItem::MoveTarget() {
    engine::Transform& t = transform();
    // At a frame time of 0.02 s the step is 0.2 of the gap, leaving 0.8.
    t.set_position(t.position() + (targetPos - t.position()) * (engine::Time::delta() * 10.0f));
}

void ToolsItem::ShowEffects(bool shown) {
    if (_Effects) _Effects->set_active(shown);
}

}  // namespace GameUtils::Control
