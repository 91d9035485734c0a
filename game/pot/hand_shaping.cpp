#include "game/pot/hand_shaping.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"

namespace GameViews {

using engine::Vector2;
using engine::Vector3;
using GameUtils::Control::HeldTool;
using GameUtils::Control::PlayerPress;

namespace {

// A side of a drag much smaller than the other is a finger's wobble, not meant: it would
// stretch the pot with every sideways pull, or widen it with every upward one.
Vector2 meant(Vector2 drag) {
    const float x = std::abs(drag.x), y = std::abs(drag.y);
    return {x * 2.0f < y ? 0.0f : drag.x, y * 2.0f < x ? 0.0f : drag.y};
}

float sign(float x) { return x < 0.0f ? -1.0f : 1.0f; }

}  // namespace

void HandShaping::on_first_frame() {
    if (_Rig) listener_ = _Rig->Pressing.add([this](const PlayerPress& press) { OnPress(press); });
}

void HandShaping::on_destroy() {
    if (_Rig) _Rig->Pressing.remove(listener_);
}

std::optional<Vector3> HandShaping::OnClay(Vector3 screenPoint) const {
    if (!_Pot || !_Pot->_Camera) return std::nullopt;
    engine::RayHit hit;
    if (!engine::Physics::ray_cast(_Pot->_Camera->screen_point_to_ray(screenPoint), hit)) return std::nullopt;
    if (!hit.collider || &hit.collider->scene_object() != &_Pot->scene_object()) return std::nullopt;
    return hit.point;
}

void HandShaping::OnPress(const PlayerPress& press) {
    if (!_Pot || press.tool != HeldTool::Hand || !press.down || press.fresh) {
        grip_.reset();
        gripClay_.reset();
        pending_ = Vector2();
        slowFor_ = 0.0f;
        if (!_Pot || press.tool != HeldTool::Hand || !press.down) return;
    }
    if (const std::optional<Vector3> clay = OnClay(press.point)) {
        grip_ = press.point;
        gripClay_ = clay;
    }
    if (!grip_) return;

    pending_ = pending_ + meant(press.drag);
    Pull(*grip_);

    const float seconds = engine::Time::delta();
    const float speed = seconds > 0.0f ? press.drag.magnitude() / seconds : 0.0f;
    if (speed >= _SlowSpeed) {
        slowFor_ = 0.0f;
        return;
    }
    slowFor_ += seconds;
    for (int steps = 0; slowFor_ >= _EvenInterval && steps < _MostStepsAFrame; ++steps) {
        slowFor_ -= _EvenInterval;
        Even(*grip_, *gripClay_);
    }
    slowFor_ = std::min(slowFor_, _EvenInterval);
}

// One step for every few pixels of the drag, each with the drag's direction as its swipe.
void HandShaping::Pull(Vector3 at) {
    int steps = 0;
    while (std::abs(pending_.x) >= _PixelsPerPull && steps < _MostStepsAFrame) {
        const float way = sign(pending_.x);
        _Pot->UpdateControlTransform(at, Vector2(way, 0.0f), true);
        pending_.x -= way * _PixelsPerPull;
        ++steps;
    }
    while (std::abs(pending_.y) >= _PixelsPerStretch && steps < _MostStepsAFrame) {
        const float way = sign(pending_.y);
        _Pot->UpdateControlTransform(at, Vector2(0.0f, way), true);
        pending_.y -= way * _PixelsPerStretch;
        ++steps;
    }
    // What a fling leaves over is shaped on in the next frames, up to a frame's worth.
    pending_.x = std::clamp(pending_.x, -_PixelsPerPull * _MostStepsAFrame, _PixelsPerPull * _MostStepsAFrame);
    pending_.y = std::clamp(pending_.y, -_PixelsPerStretch * _MostStepsAFrame, _PixelsPerStretch * _MostStepsAFrame);
}

// The rings within reach of the hand, each by its outer wall's radius: the one furthest from
// their mean is pushed towards it, through a screen point on the front of the clay at its
// height, on the hand's side of the axis (the step's direction is read from that side).
void HandShaping::Even(Vector3 at, Vector3 onClay) {
    PotteryPrototype& pot = *_Pot;
    const engine::Transform& t = pot.transform();
    const float reach = pot._Height * static_cast<float>(pot._TouchRange);
    const std::vector<Vector3>& vertices = pot.meshFilter->mesh()->vertices();
    struct Ring {
        float height, radius;
    };
    std::vector<Ring> rings;
    for (const auto& [key, indices] : pot.layerSortedIndices) {
        const float h = t.transform_point({0, key, 0}).y;
        if (std::abs(h - onClay.y) >= reach) continue;
        float radius = 0.0f;
        for (std::int32_t i : indices)
            if (pot._VertInfo[static_cast<std::size_t>(i)].IsOuterSide) {
                const Vector3& v = vertices[static_cast<std::size_t>(i)];
                radius = std::max(radius, std::hypot(v.x, v.z));
            }
        if (radius > 0.0f) rings.push_back({h, radius});
    }
    float mean = 0.0f;
    for (const Ring& r : rings) mean += r.radius;
    if (!rings.empty()) mean /= static_cast<float>(rings.size());
    const Ring* worst = nullptr;
    for (const Ring& r : rings)
        if (worst == nullptr || std::abs(r.radius - mean) > std::abs(worst->radius - mean)) worst = &r;
    // Even already: the hand rubs the clay and moves none of it.
    if (worst == nullptr || std::abs(worst->radius - mean) < pot._VertMoveRatio * 0.5f) {
        pot.UpdateControlTransform(at, Vector2(0.0f, 0.0f), true);
        return;
    }
    const Vector3 axis = t.position();
    const float side = sign(onClay.x - axis.x);
    const float r = worst->radius * t.lossy_scale().x * 0.7f;
    const Vector3 there = pot._Camera->world_to_screen_point({axis.x + side * r, worst->height, axis.z - r});
    const float outward = worst->radius < mean ? 1.0f : -1.0f;
    pot.UpdateControlTransform({there.x, there.y, 0.0f}, Vector2(side * outward, 0.0f), true);
}

}  // namespace GameViews
