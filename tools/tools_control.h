#pragma once

// ToolsControl: the tool rig's controller. It shows the tool of the current stage, turns the
// first touch (or the mouse pointer) into the active tool's target point on the tool's own
// depth plane, and puts the chosen colour's material on the brush tip. The tools follow the
// finger only once the start mask has been tapped.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "tools/messages.h"
#include "tools/tools_type.h"

namespace GameUtils::Control {

class ToolsControl : public engine::Component {
public:
    // Scene data.
    engine::Ref<engine::Camera> _Camera;
    engine::Ref<engine::SceneObject> _Clamp;     // carries a ToolsItem
    engine::Ref<engine::SceneObject> _Brush;     // carries a ToolsItem
    engine::Ref<engine::SceneObject> _BrushTip;  // its mesh renderer shows the colour
    engine::Ref<engine::SceneObject> _Baker;     // animation triggers "CloseShield", "OpenShield"
    engine::Ref<engine::SceneObject> _Mask;      // the start mask, with a button
    std::vector<std::shared_ptr<engine::Material>> _BrushTipMats;  // one per PaintColor
    // Set by code.
    engine::Ref<engine::SceneObject> targetGO;
    ToolsType targetToolsType = ToolsType::Clamp;
    bool touchStarted = false;

    // Makes that tool the one that follows the finger and shows it; Baker closes the
    // shield and End opens it again. Other values are stored and do nothing more.
    void SetTargetGO(ToolsType toolsType);

protected:
    void on_first_frame() override;
    void on_frame() override;

private:
    void SetTargetPosition();
    // An index without a material is an IndexError, raised to the colour's publisher.
    void OnColorChanged(MessageBus::Messages::PaintColor color);
    void SetShieldTrigger(const char* trigger);
};

}  // namespace GameUtils::Control
