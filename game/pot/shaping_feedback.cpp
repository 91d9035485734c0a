#include "game/pot/shaping_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/vibration.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace GameViews {

namespace {

constexpr float kPi = 3.14159265f;

bool active(const engine::Ref<engine::SceneObject>& object) { return object && object->active_in_hierarchy(); }

}  // namespace

void ShapingFeedback::on_first_frame() {
    if (_Model) shapedListener_ = _Model->Shaped.add([this](float progress) { OnShaped(progress); });
    if (_Progress) shownFill = _Progress->normalized_value();
}

void ShapingFeedback::on_destroy() {
    if (_Model) _Model->Shaped.remove(shapedListener_);
}

void ShapingFeedback::OnShaped(float progress) {
    const bool moved = !lastProgress_ || *lastProgress_ != progress;
    lastProgress_ = progress;
    // A pulse runs to its end before the next: a press that goes on breathes, it does not flicker.
    if (moved && pulseLeft <= 0.0f && active(_CupPath)) pulseLeft = _PulseTime;
}

void ShapingFeedback::on_late_frame() {
    if (_Hint && _CupPath && _Hint->active_self() != _CupPath->active_self()) _Hint->set_active(_CupPath->active_self());
    EaseFill();
    ShowPulse();
    BuzzWhenNextAppears();
}

void ShapingFeedback::EaseFill() {
    if (!_Progress || !_Progress->fill_rect) return;
    const bool shown = _Progress->scene_object().active_in_hierarchy();
    const float target = _Progress->normalized_value();
    if (!shown || !fillWasShown_) {
        shownFill = target;  // a bar that appears starts at its value
    } else {
        const float share = std::min(1.0f, _FillRate * engine::Time::delta());
        shownFill += (target - shownFill) * share;
        if (std::abs(target - shownFill) < 1e-4f) shownFill = target;
    }
    fillWasShown_ = shown;
    engine::UiRect& fill = *_Progress->fill_rect;
    fill.set_anchors({0.0f, fill.anchor_min().y}, {shownFill, fill.anchor_max().y});
}

void ShapingFeedback::ShowPulse() {
    if (!_CupPath) return;
    bool resting = pulseLeft <= 0.0f;
    if (resting && !pulsing_) return;
    float swell = 0.0f;
    if (!resting) {
        pulseLeft = std::max(0.0f, pulseLeft - engine::Time::delta());
        swell = std::sin(kPi * (1.0f - pulseLeft / _PulseTime));
        if (pulseLeft <= 0.0f) swell = 0.0f;
    }
    pulsing_ = swell > 0.0f;
    const float scale = 1.0f + (_PulseScale - 1.0f) * swell;
    const float alpha = _DotAlpha + (1.0f - _DotAlpha) * swell;
    engine::Transform& path = _CupPath->transform();
    for (std::size_t i = 0; i < path.child_count(); ++i) {
        engine::Transform& dot = path.child(i);
        dot.set_local_scale({scale, scale, 1.0f});
        if (auto* image = dot.scene_object().get_component<engine::Image>()) {
            engine::Color c = image->color();
            c.a = alpha;
            image->set_color(c);
        }
    }
}

void ShapingFeedback::BuzzWhenNextAppears() {
    const bool next = active(_NextBtn);
    if (next && !nextShown_ && active(_CupPath)) engine::vibrate(_NextBuzzMs);
    nextShown_ = next;
}

}  // namespace GameViews
