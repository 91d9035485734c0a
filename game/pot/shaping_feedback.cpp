/*
 * Turns the pot's shaping steps into what the player sees and feels: a guide of dots, a hint, a
 * progress bar, a pulse and a buzz. OnShaped only records the step, judges whether the clay went
 * past the goal, starts a pulse and triggers the buzz. The drawing happens in on_late_frame, which
 * reads that record. There the reset for a new shaping comes first, so the hint, guide and bar do
 * not show the state of the previous pot.
 */
#include "game/pot/shaping_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/vibration.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/pot/model_view.h"

namespace GameViews {

namespace {

constexpr float kPi = 3.14159265f;

bool active(const engine::Ref<engine::SceneObject>& object) { return object && object->active_in_hierarchy(); }

}  // namespace

void ShapingFeedback::on_first_frame() {
    // The listener captures this object, so its handle is kept for on_destroy to remove it.
    if (_Model) shapedListener_ = _Model->Shaped.add([this](const ShapingStep& step) { OnShaped(step); });
    if (_Progress) shownFill = _Progress->normalized_value();
}

void ShapingFeedback::on_destroy() {
    if (_Model) _Model->Shaped.remove(shapedListener_);
}

float ShapingFeedback::FillFor(float progress) const {
    constexpr float next = ModelView::NextThreshold;
    if (progress > next) return 1.0f;
    const float start = _Model ? _Model->TemplateProgress() : 0.0f;
    // Keeps the division below from a zero or negative span.
    if (start >= next) return 0.0f;
    // Measures the way from the untouched template to the threshold: with a start of 0.4 and a
    // threshold of 0.8, a progress of 0.6 fills half the bar.
    return std::clamp((progress - start) / (next - start), 0.0f, 1.0f);
}

void ShapingFeedback::OnShaped(const ShapingStep& step) {
    const bool moved = !lastStep_ || lastStep_->progress != step.progress;
    const bool shaping = active(_CupPath);
    // A pulse runs to its end before the next: a press that goes on breathes, it does not flicker.
    if (moved && step.tool != ShapingTool::Reset && pulseLeft <= 0.0f && shaping) pulseLeft = _PulseTime;
    constexpr float next = ModelView::NextThreshold;
    // Buzzes on the crossing alone, by comparing with the step before; falling back and crossing
    // again buzzes again. lastStep_ may therefore be replaced only after this test.
    if (shaping && step.progress > next && !(lastStep_ && lastStep_->progress > next)) engine::vibrate(_NextBuzzMs);
    lastStep_ = step;
    const engine::Vector3 target = _Model ? _Model->_FinalSize : engine::Vector3();
    // Past the goal means narrower than the target on x or z while not yet counted as done.
    // Against a width of 1.6, 1.4 is past it; 1.55 is not if the other sides fit, since the
    // progress is then 1.
    pastGoal = (step.size.x < target.x || step.size.z < target.z) && step.progress < 1.0f;
}

void ShapingFeedback::on_late_frame() {
    const bool guide = _CupPath && _CupPath->active_self();
    // True only on the frame where the guide comes into view, so steps made during a shaping are
    // not wiped.
    if (guide && !guideWasShown_) {
        lastStep_.reset();  // a new shaping starts from the untouched clay
        pastGoal = false;
    }
    guideWasShown_ = guide;
    ShowHint();
    if (guide) PlaceGuide();
    EaseFill();
    ShowPulse();
}

void ShapingFeedback::ShowHint() {
    if (!_Hint || !_CupPath) return;
    const bool guide = _CupPath->active_self();
    if (_Hint->active_self() != guide) _Hint->set_active(guide);
    auto* text = _Hint->get_component<engine::Text>();
    const std::string& says = pastGoal ? _PastGoalText : _HintText;
    if (text != nullptr && text->text() != says) text->set_text(says);
}

// The target outline in the pot's frame (its axis, its base, its vertical scale; not its
// spin), on the plane through its axis that faces the camera, as the camera sees it.
void ShapingFeedback::PlaceGuide() {
    if (!_Model || !_Model->_Camera) return;
    const engine::Transform& pot = _Model->transform();
    const engine::Vector3 base = pot.position();
    const float y_scale = pot.lossy_scale().y, x_scale = pot.lossy_scale().x;
    engine::Transform& path = _CupPath->transform();
    const auto* frame = _CupPath->get_component<engine::UiRect>();
    const auto* canvas = _CupPath->get_component_in_parent<engine::Canvas>();
    const engine::Vector3 placedFor{base.x + x_scale, base.y + y_scale, base.z};
    // The first half of the children forms the left side, the second half the right, each from the
    // base up. Of 10 dots, child 7 has 7 % 5 = 2 and sits on the right at 2 / 4, half the height.
    // Two per side are the least that gives a nonzero divisor.
    const std::size_t per_side = path.child_count() / 2;
    const int width = engine::Screen::width(), height = engine::Screen::height();
    const bool placed = guideFor_ == placedFor && guideScreenWidth_ == width && guideScreenHeight_ == height;
    if (frame != nullptr && canvas != nullptr && per_side >= 2 && !placed) {
        guideFor_ = placedFor;
        guideScreenWidth_ = width;
        guideScreenHeight_ = height;
        const engine::Vector3 target = _Model->_FinalSize;
        const engine::Vector2 centre = frame->world_centre();
        const float scale = canvas->scale_factor();
        for (std::size_t i = 0; i < per_side * 2; ++i) {
            const float side = i < per_side ? -1.0f : 1.0f;
            const float up = static_cast<float>(i % per_side) / static_cast<float>(per_side - 1);
            const engine::Vector3 world{base.x + side * target.x * 0.5f * x_scale, base.y + up * target.y * y_scale,
                                        base.z};
            const engine::Vector3 p = _Model->_Camera->world_to_screen_point(world);
            // The projected point is in screen pixels; taking off the frame's centre and dividing
            // by the canvas scale gives the frame's own units.
            if (auto* dot = path.child(i).scene_object().get_component<engine::UiRect>())
                dot->set_anchored_position({(p.x - centre.x) / scale, (p.y - centre.y) / scale});
        }
    }
    if (colouredPast_ == pastGoal) return;
    colouredPast_ = pastGoal;
    const engine::Color colour = pastGoal ? _PastGoalColor : _GuideColor;
    for (std::size_t i = 0; i < path.child_count(); ++i)
        if (auto* image = path.child(i).scene_object().get_component<engine::Image>())
            image->set_color({colour.r, colour.g, colour.b, image->color().a});
}

void ShapingFeedback::EaseFill() {
    if (!_Progress || !_Progress->fill_rect) return;
    const bool shown = _Progress->scene_object().active_in_hierarchy();
    // While shaping the fill is the pot's progress on the way to NEXT; else the bar's value.
    float target = _Progress->normalized_value();
    if (active(_CupPath)) target = lastStep_ ? FillFor(lastStep_->progress) : 0.0f;
    if (!shown || !fillWasShown_) {
        shownFill = target;  // a bar that appears starts at its value
    } else {
        // Closes a share of the gap per frame: a rate of 8 over 0.05 s covers 40 percent. The cap
        // at 1 stops a long frame from overshooting, and the small threshold below ends the
        // endless approach.
        const float share = std::min(1.0f, _FillRate * engine::Time::delta());
        shownFill += (target - shownFill) * share;
        if (std::abs(target - shownFill) < 1e-4f) shownFill = target;
    }
    fillWasShown_ = shown;
    engine::UiRect& fill = *_Progress->fill_rect;
    // The right anchor carries the fill as a fraction of the bar's width; the vertical anchors
    // stay as they were.
    fill.set_anchors({0.0f, fill.anchor_min().y}, {shownFill, fill.anchor_max().y});
}

void ShapingFeedback::ShowPulse() {
    if (!_CupPath) return;
    bool resting = pulseLeft <= 0.0f;
    if (resting && !pulsing_) return;
    float swell = 0.0f;
    if (!resting) {
        pulseLeft = std::max(0.0f, pulseLeft - engine::Time::delta());
        // Half a sine wave over the pulse: 0 at the start, 1 at half time, 0 at the end. At the
        // peak the dots have the full _PulseScale and an alpha of 1.
        swell = std::sin(kPi * (1.0f - pulseLeft / _PulseTime));
        if (pulseLeft <= 0.0f) swell = 0.0f;
    }
    // The frame that uses up the pulse still writes the resting scale and alpha to the dots; from
    // the next one on, the early return above skips them.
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

}  // namespace GameViews
