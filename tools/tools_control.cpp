#include "tools/tools_control.h"

#include <algorithm>
#include <optional>

#include "engine/anim/animation_controller.h"
#include "engine/core/errors.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/math/plane.h"
#include "engine/paint/paint_brush.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "tools/message_bus.h"
#include "tools/tools_item.h"

namespace GameUtils::Control {

using MessageBus::Messages::BMChangeColor;
using MessageBus::Messages::PaintColor;

namespace {

// An unassigned reference is skipped.
void show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->set_active(shown);
}

// The press that steers the tools: the first finger, else the mouse while its left button is
// held; a mouse that only hovers steers nothing, so moving it to a button leaves the tool be.
struct Press {
    engine::Vector3 point;
    bool fresh = false;  // a finger that just went down, or the button just pressed
};

std::optional<Press> current_press() {
    if (engine::Input::touch_count() > 0) {
        const engine::Touch touch = engine::Input::get_touch(0);
        return Press{{touch.position.x, touch.position.y, 0.0f}, touch.phase == engine::TouchPhase::Began};
    }
    if (engine::Input::get_mouse_button(0))
        return Press{engine::Input::mouse_position(), engine::Input::get_mouse_button_down(0)};
    return std::nullopt;
}

}  // namespace

void ToolsControl::on_first_frame() {
    MessageBus::MessageBus::Instance().Subscribe<BMChangeColor>(
        this, [this](const BMChangeColor& msg, const std::optional<std::string>&) { OnColorChanged(msg.Color); });
    _Mask->get_component<engine::Button>()->on_click.add([this] {
        _Mask->set_active(false);
        touchStarted = true;
    });
}

void ToolsControl::on_frame() {
    FollowPress();
}

void ToolsControl::FollowPress() {
    const std::optional<Press> press = current_press();
    const bool fresh = press && (press->fresh || !pressDown_);
    pressDown_ = press.has_value();
    // Where the press went down decides for all of it, even once the finger leaves the button.
    if (fresh) pressOnUi_ = engine::UiSystem::get().raycast({press->point.x, press->point.y}) != nullptr;
    LetTheBrushPaint(!press || !pressOnUi_);
    if (!press || pressOnUi_) return;
    if (!(targetGO && touchStarted && (targetToolsType == ToolsType::Brush || targetToolsType == ToolsType::Clamp)))
        return;
    SetTargetPosition(press->point);
    // A stroke starts where the finger lands, not where the brush last was.
    if (fresh && targetToolsType == ToolsType::Brush) targetGO->get_component<ToolsItem>()->JumpToTarget();
}

void ToolsControl::LetTheBrushPaint(bool allowed) {
    if (!_Brush) return;
    if (auto* paint = _Brush->get_component<engine::PaintBrush>(); paint != nullptr && paint->enabled() != allowed)
        paint->set_enabled(allowed);
}

void ToolsControl::SetTargetPosition(engine::Vector3 screen_point) {
    engine::Vector3 p = targetGO->transform().position();
    engine::Plane plane(engine::Vector3(0, 0, 1), p);
    engine::Ray ray = _Camera->screen_point_to_ray(screen_point);
    float enter = 0.0f;
    if (plane.raycast(ray, enter) && enter > 0.0f) {
        const float depth = p.z;
        p = ray.get_point(enter);
        p.z = depth;  // on the plane; kept exact so that the tool never drifts in depth
    }
    if (targetToolsType == ToolsType::Clamp) p.x = std::max(p.x, 1.0f);
    p.y = std::max(p.y, 0.15f);
    targetGO->get_component<ToolsItem>()->SetTargetPos(p);
}

void ToolsControl::SetTargetGO(ToolsType toolsType) {
    targetToolsType = toolsType;
    switch (toolsType) {
        case ToolsType::Empty:
            targetGO = {};
            show(_Brush, false);
            show(_Baker, false);
            break;
        case ToolsType::Clamp:
            // Holds the clamp still until the mask's button sets the flag again. The other cases
            // leave the flag alone, so a brush chosen after the tap follows at once.
            touchStarted = false;
            targetGO = _Clamp;
            show(_Clamp, true);
            show(_Brush, false);
            show(_Baker, false);
            break;
        case ToolsType::Brush:
            targetGO = _Brush;
            show(_Clamp, false);
            show(_Brush, true);
            show(_Baker, false);
            break;
        case ToolsType::Baker:
            targetGO = _Baker;
            SetShieldTrigger("CloseShield");
            show(_Brush, false);
            show(_Baker, true);
            break;
        case ToolsType::End:
            SetShieldTrigger("OpenShield");
            break;
    }
}

void ToolsControl::SetShieldTrigger(const char* trigger) {
    if (auto* shield = _Baker->get_component<engine::AnimationController>()) shield->set_trigger(trigger);
}

void ToolsControl::OnColorChanged(PaintColor color) {
    auto* tip = _BrushTip->get_component<engine::MeshRenderer>();
    if (tip == nullptr) return;
    // A negative colour wraps to a very large unsigned index, so the single upper check below
    // rejects it too.
    auto index = static_cast<std::size_t>(static_cast<std::int32_t>(color));
    if (index >= _BrushTipMats.size()) throw engine::IndexError("Index was outside the bounds of the array.");
    tip->set_material(_BrushTipMats[index]);
}

}  // namespace GameUtils::Control
