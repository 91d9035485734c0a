#pragma once

// ToolsControl: the tool rig's controller. It shows the tool of the current stage, turns the
// first touch (or the mouse pointer while its left button is held) into the active tool's
// target point on the tool's own depth plane, and puts the chosen colour's material on the
// brush tip. The tools follow the finger only once the start mask has been tapped. A press
// that goes down on the screen's buttons or palette belongs to them: no tool follows it and
// the brush lays no paint while it lasts. A press on the clay brings the brush there at once,
// so that its stroke starts under the finger.
//
// Beside the clamp the player may choose the hand (the shaping screen's toggle): then no
// tool shows, and the hand is drawn where the finger is while it presses. Every frame the
// rig tells `Pressing` what the player is doing (pressing or not, with which tool, where);
// what answers the player listens to that and reads no input of its own. A clamp the player
// is not pressing with is lifted off the clay: its collider is off, so it touches nothing,
// and it eases back out a little, so the player sees it let go.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "game/tools/messages.h"
#include "game/tools/player_press.h"
#include "game/tools/tools_type.h"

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
    engine::Ref<engine::SceneObject> _ShapingTools;  // the clamp-or-hand toggle, shown while shaping
    engine::Ref<engine::Button> _ClampBtn;           // each with a child "Chosen", shown when it is
    engine::Ref<engine::Button> _HandBtn;
    engine::Ref<engine::Button> _UndoBtn;  // takes back the last stroke
    // Small, medium, large, each with a child "Chosen" shown when it is; the brush starts at
    // the size in `_BrushSizes` that it has in the scene.
    std::vector<engine::Ref<engine::Button>> _BrushSizeBtns;
    std::vector<float> _BrushSizes{8.0f, 14.0f, 22.0f};  // splat radii, texels
    engine::Ref<engine::SceneObject> _HandMark;  // a UI picture of the hand, drawn at the finger
    float _LiftDistance = 0.4f;  // how far out a clamp let go eases, metres
    // Set by code.
    engine::Ref<engine::SceneObject> targetGO;
    ToolsType targetToolsType = ToolsType::Clamp;
    bool touchStarted = false;
    bool handChosen = false;
    PlayerPress press;  // as last told
    // Every frame: what the player is doing with the tools.
    engine::Event<const PlayerPress&> Pressing;

    // Makes that tool the one that follows the finger and shows it; Baker closes the
    // shield and End opens it again. Other values are stored and do nothing more.
    void SetTargetGO(ToolsType toolsType);
    // While shaping: the hand (true) or the clamp. Choosing the clamp again brings it back
    // where it was left.
    void SetHand(bool hand);
    // One of `_BrushSizes` for the paint, the tip drawn to match.
    void SetBrushSize(std::size_t index);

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
    void KeepTheBrushBeforeTheClay();
    // The clamp touches the clay only while the player presses with it.
    void HoldTheClamp(bool held);
    void ShowTheHand(const PlayerPress& now);

    bool pressDown_ = false;   // a finger or the left button was down last frame
    bool pressOnUi_ = false;   // the press that is down went down on the screen's UI
    bool clampHeld_ = false;   // the player pressed with the clamp last frame
    engine::Vector3 lastPoint_;
    engine::Vector3 tipScale_;  // the tip's own, at the scene's brush size
    float sceneBrushSize_ = 0.0f;
    std::optional<float> sceneBrushZ_;
};

}  // namespace GameUtils::Control
