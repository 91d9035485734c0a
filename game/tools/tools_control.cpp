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
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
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

// The drag as a swipe: a side of it much smaller than the other is a finger's wobble, not
// meant, and would stretch or widen the pot with every sideways or upward pull.
engine::Vector2 meant(engine::Vector2 drag) {
    const float x = std::abs(drag.x), y = std::abs(drag.y);
    return {x * 2.0f < y ? 0.0f : drag.x, y * 2.0f < x ? 0.0f : drag.y};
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

void ToolsControl::on_frame() {
    FollowPress();
    physicsSteps_ = 0;
}

void ToolsControl::FollowPress() {
    const std::optional<Press> press = current_press();
    const bool fresh = press && (press->fresh || !pressDown_);
    pressDown_ = press.has_value();
    // Where the press went down decides for all of it, even once the finger leaves the button.
    if (fresh) pressOnUi_ = engine::UiSystem::get().raycast({press->point.x, press->point.y}) != nullptr;
    LetTheBrushPaint(!press || !pressOnUi_);
    if (!press || pressOnUi_) return;
    if (handChosen && touchStarted && targetToolsType == ToolsType::Clamp) {
        DragHand(press->point, fresh);
        return;
    }
    if (!(targetGO && touchStarted && (targetToolsType == ToolsType::Brush || targetToolsType == ToolsType::Clamp)))
        return;
    SetTargetPosition(press->point);
    // A stroke starts where the finger lands, not where the brush last was.
    if (fresh && targetToolsType == ToolsType::Brush) targetGO->get_component<ToolsItem>()->JumpToTarget();
}

void ToolsControl::DragHand(engine::Vector3 point, bool fresh) {
    if (fresh) {
        handSwipe_ = engine::Vector2();
    } else {
        handSwipe_ = handSwipe_ + engine::Vector2(point.x - lastPoint_.x, point.y - lastPoint_.y);
    }
    lastPoint_ = point;
    handInt_ += physicsSteps_;
    if (handInt_ <= _HandIntDelta) return;
    handInt_ = 0;
    const engine::Vector2 swipe = meant(handSwipe_);
    handSwipe_ = engine::Vector2();
    // A finger held still is no drag: it shapes nothing.
    if ((swipe.x != 0.0f || swipe.y != 0.0f) && _HandShape) _HandShape(point, swipe);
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
