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

    // A slow hand evens the clay under it; a drag pulls it.
    const float seconds = engine::Time::delta();
    const float speed = seconds > 0.0f ? press.drag.magnitude() / seconds : 0.0f;
    if (speed >= _SlowSpeed) {
        slowFor_ = 0.0f;
        pending_ = pending_ + meant(press.drag);
        Pull(*grip_);
        return;
    }
    pending_ = Vector2();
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

// The clay under the hand against the clay within its reach: a bulge under the hand is
// pressed in, a hollow let out, one step at a time, until the ring under the hand is as wide
// as the rings within reach are on average (each ring by its outer wall's radius). There the
// hand rubs the clay and moves none of it.
void HandShaping::Even(Vector3 at, Vector3 onClay) {
    PotteryPrototype& pot = *_Pot;
    const engine::Transform& t = pot.transform();
    const float reach = pot._Height * static_cast<float>(pot._TouchRange);
    const std::vector<Vector3>& vertices = pot.meshFilter->mesh()->vertices();
    float sum = 0.0f, under = 0.0f, nearest = reach;
    int count = 0;
    for (const auto& [key, indices] : pot.layerSortedIndices) {
        const float d = std::abs(t.transform_point({0, key, 0}).y - onClay.y);
        if (d >= reach) continue;
        float radius = 0.0f;
        for (std::int32_t i : indices)
            if (pot._VertInfo[static_cast<std::size_t>(i)].IsOuterSide) {
                const Vector3& v = vertices[static_cast<std::size_t>(i)];
                radius = std::max(radius, std::hypot(v.x, v.z));
            }
        if (radius <= 0.0f) continue;
        sum += radius;
        ++count;
        if (d < nearest) {
            nearest = d;
            under = radius;
        }
    }
    const float off = count > 0 ? under - sum / static_cast<float>(count) : 0.0f;
    if (std::abs(off) < pot._VertMoveRatio * 0.5f) {
        pot.UpdateControlTransform(at, Vector2(0.0f, 0.0f), true);
        return;
    }
    // The step reads out or in from the swipe's side against the point's: towards the axis
    // for a bulge.
    const float side = sign(onClay.x - t.position().x);
    pot.UpdateControlTransform(at, Vector2(off > 0.0f ? -side : side, 0.0f), true);
}

}  // namespace GameViews
