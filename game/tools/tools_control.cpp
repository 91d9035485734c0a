#include "game/tools/tools_control.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/animation_controller.h"
#include "engine/core/errors.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/math/plane.h"
#include "engine/paint/paint_brush.h"
#include "engine/paint/paintable.h"
#include "engine/paint/painting.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "framework/bus/message_bus.h"
#include "game/tools/messages.h"
#include "game/tools/tools_item.h"

namespace GameUtils::Control {

using MessageBus::Messages::BMChangeColor;
using MessageBus::Messages::PaintColor;

namespace {

void show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->set_active(shown);
}

// The press that steers the tools: the first finger, else the mouse while its left button is
// held; a mouse that only hovers steers nothing, so moving it to a button leaves the tool be.
struct Press {
    engine::Vector3 point;
    bool fresh = false;  // a finger that just went down, or the button just pressed
};

// A choice's button shows its child "Chosen" while it is the one chosen.
void mark_chosen(const engine::Ref<engine::Button>& button, bool chosen) {
    if (!button) return;
    engine::Transform& t = button->transform();
    for (std::size_t i = 0; i < t.child_count(); ++i)
        if (t.child(i).scene_object().name() == "Chosen") t.child(i).scene_object().set_active(chosen);
}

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
    if (_ClampBtn) _ClampBtn->on_click.add([this] { SetHand(false); });
    if (_HandBtn) _HandBtn->on_click.add([this] { SetHand(true); });
    if (_UndoBtn) _UndoBtn->on_click.add([] { engine::Painting::undo_last(); });
    auto* paint = _Brush ? _Brush->get_component<engine::PaintBrush>() : nullptr;
    if (paint == nullptr) return;
    sceneBrushSize_ = paint->radius;
    if (_BrushTip) tipScale_ = _BrushTip->transform().local_scale();
    for (std::size_t i = 0; i < _BrushSizeBtns.size(); ++i) {
        if (_BrushSizeBtns[i]) _BrushSizeBtns[i]->on_click.add([this, i] { SetBrushSize(i); });
        mark_chosen(_BrushSizeBtns[i], i < _BrushSizes.size() && _BrushSizes[i] == paint->radius);
    }
}

void ToolsControl::SetBrushSize(std::size_t index) {
    auto* paint = _Brush ? _Brush->get_component<engine::PaintBrush>() : nullptr;
    if (paint == nullptr || index >= _BrushSizes.size()) return;
    paint->radius = _BrushSizes[index];
    if (_BrushTip && sceneBrushSize_ > 0.0f) {
        const float grow = std::sqrt(_BrushSizes[index] / sceneBrushSize_);  // a fatter tip, not a balloon
        _BrushTip->transform().set_local_scale(tipScale_ * grow);
    }
    for (std::size_t i = 0; i < _BrushSizeBtns.size(); ++i) mark_chosen(_BrushSizeBtns[i], i == index);
}

void ToolsControl::on_frame() { FollowPress(); }

void ToolsControl::FollowPress() {
    const std::optional<Press> down = current_press();
    const bool fresh = down && (down->fresh || !pressDown_);
    pressDown_ = down.has_value();
    // Where the press went down decides for all of it, even once the finger leaves the button.
    if (fresh) pressOnUi_ = engine::UiSystem::get().raycast({down->point.x, down->point.y}) != nullptr;
    LetTheBrushPaint(!down || !pressOnUi_);

    PlayerPress now;
    if (down && !pressOnUi_ && touchStarted) {
        if (handChosen && targetToolsType == ToolsType::Clamp)
            now.tool = HeldTool::Hand;
        else if (targetGO && targetToolsType == ToolsType::Clamp)
            now.tool = HeldTool::Clamp;
        else if (targetGO && targetToolsType == ToolsType::Brush)
            now.tool = HeldTool::Brush;
    }
    if (now.tool != HeldTool::None) {
        now.down = true;
        now.point = down->point;
        now.fresh = fresh || !press.down;
        if (!now.fresh) now.drag = engine::Vector2(down->point.x - lastPoint_.x, down->point.y - lastPoint_.y);
        lastPoint_ = down->point;
    }
    HoldTheClamp(now.tool == HeldTool::Clamp);
    ShowTheHand(now);
    if (now.tool == HeldTool::Clamp || now.tool == HeldTool::Brush) {
        SetTargetPosition(now.point);
        // A stroke starts where the finger lands, not where the brush last was.
        if (now.fresh && now.tool == HeldTool::Brush) targetGO->get_component<ToolsItem>()->JumpToTarget();
    }
    press = now;
    Pressing.invoke(press);
}

// The clamp touches the clay only while the player presses with it: otherwise its collider
// is off (turning it off ends a contact, and with it the freeze). Let go after a press, it
// eases a little way out, so the player sees it leave the clay; pressed again, it follows the
// finger back in.
void ToolsControl::HoldTheClamp(bool held) {
    if (!_Clamp) return;
    if (auto* collider = _Clamp->get_component<engine::Collider>(); collider != nullptr && collider->enabled() != held)
        collider->set_enabled(held);
    const bool let_go = clampHeld_ && !held;
    clampHeld_ = held;
    if (!let_go) return;
    if (auto* item = _Clamp->get_component<ToolsItem>()) {
        engine::Vector3 out = _Clamp->transform().position();
        out.x += _LiftDistance;
        item->SetTargetPos(out);
    }
}

// The hand is drawn where the finger presses: a mouse pointer would not show it, and on a
// phone it shows round the fingertip.
void ToolsControl::ShowTheHand(const PlayerPress& now) {
    if (!_HandMark) return;
    const bool shown = now.tool == HeldTool::Hand;
    if (_HandMark->active_self() != shown) _HandMark->set_active(shown);
    if (!shown) return;
    auto* rect = _HandMark->get_component<engine::UiRect>();
    const auto* canvas = _HandMark->get_component_in_parent<engine::Canvas>();
    const engine::Transform* parent = _HandMark->transform().parent();
    const auto* frame = parent != nullptr ? parent->scene_object().get_component<engine::UiRect>() : nullptr;
    if (rect == nullptr || canvas == nullptr || frame == nullptr) return;
    // Its anchors at the middle of its parent: placed from the parent's centre on screen.
    const engine::Vector2 centre = frame->world_centre();
    const float scale = canvas->scale_factor();
    rect->set_anchored_position({(now.point.x - centre.x) / scale, (now.point.y - centre.y) / scale});
}

void ToolsControl::SetHand(bool hand) {
    handChosen = hand;
    mark_chosen(_ClampBtn, !hand);
    mark_chosen(_HandBtn, hand);
    if (targetToolsType != ToolsType::Clamp) return;
    targetGO = hand ? engine::Ref<engine::SceneObject>() : _Clamp;
    show(_Clamp, !hand);
}

// The brush is drawn over the clay only while it floats in front of it: a pot the hand has
// pulled out wider than the brush's plane would swallow it. Its plane comes forward, never
// back past the scene's. A surface turns about its up axis, so its front is its widest
// vertex's distance from that axis.
void ToolsControl::KeepTheBrushBeforeTheClay() {
    if (!_Brush) return;
    constexpr float kClearance = 0.3f;
    if (!sceneBrushZ_) sceneBrushZ_ = _Brush->transform().position().z;
    float z = *sceneBrushZ_;
    for (const engine::Paintable* surface : engine::Paintable::all()) {
        if (!surface->active_and_enabled()) continue;
        const auto* filter = surface->get_component<engine::MeshFilter>();
        if (filter == nullptr || !filter->shared_mesh()) continue;
        float widest = 0.0f;
        for (const engine::Vector3& v : filter->shared_mesh()->vertices()) widest = std::max(widest, std::hypot(v.x, v.z));
        const engine::Transform& t = surface->transform();
        const float scale = std::max(t.lossy_scale().x, t.lossy_scale().z);
        z = std::min(z, t.position().z - widest * scale - kClearance);
    }
    engine::Vector3 p = _Brush->transform().position();
    p.z = z;
    _Brush->transform().set_position(p);
    if (auto* item = _Brush->get_component<ToolsItem>()) item->SetTargetPos(p);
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
    show(_ShapingTools, toolsType == ToolsType::Clamp);
    if (toolsType != ToolsType::Clamp) handChosen = false;
    switch (toolsType) {
        case ToolsType::Empty:
            targetGO = {};
            show(_Brush, false);
            show(_Baker, false);
            break;
        case ToolsType::Clamp:
            touchStarted = false;
            targetGO = _Clamp;
            show(_Clamp, true);
            show(_Brush, false);
            show(_Baker, false);
            SetHand(false);
            break;
        case ToolsType::Brush:
            KeepTheBrushBeforeTheClay();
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
    auto index = static_cast<std::size_t>(static_cast<std::int32_t>(color));
    if (index >= _BrushTipMats.size()) throw engine::IndexError("Index was outside the bounds of the array.");
    tip->set_material(_BrushTipMats[index]);
}

}  // namespace GameUtils::Control
