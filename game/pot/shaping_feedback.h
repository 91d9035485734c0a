#pragma once

// ShapingFeedback: what tells the player how the shaping goes, beside the stage view. It
// hears the pot's steps (`PotteryPrototype::Shaped`) and reads nothing else of the play:
//
//   the guide  the dotted line is the goal the progress is measured against: the target's
//              width at its widest and its height, drawn over the pot as the camera sees it
//              (and as tall as the pot's vertical scale makes it); it turns colour when the
//              clay is pressed in past it, and its dots swell softly when a press moves the bar
//   the hint   shown with the guide: what fills the bar, and the way back when the clay is in
//              past the guide (HAND pulls it out, RESET)
//   the bar    while shaping its fill shows the progress from the untouched clay (empty) to
//              NEXT (full), eased; the bar's value stays the stage view's, and outside shaping
//              the fill eases to that value
//   a buzz     (`engine::vibrate`) when a step's progress first shows NEXT

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/slider.h"
#include "game/pot/pottery_prototype.h"

namespace GameViews {

class ShapingFeedback : public engine::Component {
public:
    // Scene data.
    engine::Ref<PotteryPrototype> _Model;
    engine::Ref<engine::Slider> _Progress;
    engine::Ref<engine::SceneObject> _CupPath;  // its children are the dots, the left side's first
    engine::Ref<engine::SceneObject> _Hint;     // carries a Text
    std::string _HintText = "Press the clay in to the dotted line:\nthe bar fills as its widest part gets there";
    std::string _PastGoalText = "Too far in: the dotted line is the goal.\nHAND pulls the clay out, or RESET";
    engine::Color _GuideColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _PastGoalColor{0.93f, 0.25f, 0.18f, 1.0f};
    float _FillRate = 8.0f;    // the shown fill closes this share of its gap a second
    float _PulseTime = 0.45f;  // seconds
    float _PulseScale = 1.35f;
    float _DotAlpha = 0.75f;   // the dots' alpha at rest
    int _NextBuzzMs = 40;
    // Set by code.
    float shownFill = 0.0f;    // the fill's width, 0 to 1
    float pulseLeft = 0.0f;    // seconds of the running pulse
    bool pastGoal = false;     // the clay is pressed in past the guide

    // The bar's fill for a progress while shaping: 0 for the untouched clay, 1 from where NEXT shows.
    float FillFor(float progress) const;

protected:
    void on_first_frame() override;
    void on_late_frame() override;
    void on_destroy() override;

private:
    void OnShaped(const ShapingStep& step);
    void EaseFill();
    void ShowPulse();
    void PlaceGuide();
    void ShowHint();

    engine::ListenerId shapedListener_ = 0;
    std::optional<ShapingStep> lastStep_;  // this shaping's last, none before its first
    bool fillWasShown_ = false;
    bool guideWasShown_ = false;
    bool pulsing_ = false;  // the dots are off their rest
    std::optional<engine::Vector3> guideFor_;  // the pot's position and height the dots were placed for
    int guideScreenWidth_ = 0, guideScreenHeight_ = 0;  // and the screen's size (a phone turns, a window is resized)
    std::optional<bool> colouredPast_;
};

}  // namespace GameViews
