/*
 * Steers the active tool from the pointer and switches tools when SetTargetGO is called. Each
 * frame, if the mask has been tapped and the tool is the brush or the clamp, the pointer becomes a
 * world point that is handed to the tool's ToolsItem, which does the moving. Colour changes take a
 * separate path, through the bus subscription made on the first frame.
 */
#include "tools/tools_control.h"

#include <algorithm>

#include "engine/anim/animation_controller.h"
#include "engine/core/errors.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/math/plane.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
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
    if (targetGO && touchStarted && (targetToolsType == ToolsType::Brush || targetToolsType == ToolsType::Clamp))
        SetTargetPosition();
}

void ToolsControl::SetTargetPosition() {
    engine::Vector3 p = targetGO->transform().position();
    // The plane faces along z and passes through the tool, so the ray meets it at the tool's
    // present depth.
    engine::Plane plane(engine::Vector3(0, 0, 1), p);
    engine::Vector3 screen_point = engine::Input::touch_count() > 0
                                       ? engine::Vector3(engine::Input::get_touch(0).position.x,
                                                         engine::Input::get_touch(0).position.y, 0.0f)
                                       : engine::Input::mouse_position();
    engine::Ray ray = _Camera->screen_point_to_ray(screen_point);
    float enter = 0.0f;
    // If the ray misses or meets the plane behind its start, p stays the tool's own position and
    // only the limits below apply.
    if (plane.raycast(ray, enter) && enter > 0.0f) {
        const float depth = p.z;
        p = ray.get_point(enter);
        p.z = depth;  // on the plane; kept exact so that the tool never drifts in depth
    }
    // The limits act on the target, not on the pointer: for the clamp, a hit at (0.4, -0.2)
    // becomes (1.0, 0.15), while the brush keeps x at 0.4.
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
