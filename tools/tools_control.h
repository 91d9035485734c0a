#pragma once

// ToolsControl: the tool rig's controller. It shows the tool of the current stage, turns the
// first touch (or the mouse pointer while its left button is held) into the active tool's
// target point on the tool's own depth plane, and puts the chosen colour's material on the
// brush tip. The tools follow the finger only once the start mask has been tapped. A press
// that goes down on the screen's buttons or palette belongs to them: no tool follows it and
// the brush lays no paint while it lasts. A press on the clay brings the brush there at once,
// so that its stroke starts under the finger.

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
    // Steers the active tool by the press that is down, if that press is the tools' own.
    void FollowPress();
    void SetTargetPosition(engine::Vector3 screen_point);
    // An index without a material is an IndexError, raised to the colour's publisher.
    void OnColorChanged(MessageBus::Messages::PaintColor color);
    void SetShieldTrigger(const char* trigger);
    void LetTheBrushPaint(bool allowed);

    bool pressDown_ = false;   // a finger or the left button was down last frame
    bool pressOnUi_ = false;   // the press that is down went down on the screen's UI
};

}  // namespace GameUtils::Control
