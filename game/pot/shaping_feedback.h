#pragma once

// ShapingFeedback: what tells the player how the shaping goes, beside the stage view. The
// hint shows while the dotted guide does (the shaping stage); the guide's dots swell and
// brighten softly when a press moves the progress; the bar's fill eases towards the bar's
// value instead of jumping to it (the value itself is the stage view's, untouched); and the
// device buzzes briefly when NEXT appears.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"
#include "game/pot/pottery_prototype.h"

namespace GameViews {

class ShapingFeedback : public engine::Component {
public:
    // Scene data.
    engine::Ref<PotteryPrototype> _Model;
    engine::Ref<engine::Slider> _Progress;
    engine::Ref<engine::SceneObject> _CupPath;  // its children are the dots
    engine::Ref<engine::SceneObject> _Hint;
    engine::Ref<engine::SceneObject> _NextBtn;
    float _FillRate = 8.0f;    // the shown fill closes this share of its gap a second
    float _PulseTime = 0.45f;  // seconds
    float _PulseScale = 1.35f;
    float _DotAlpha = 0.75f;   // the dots' alpha at rest
    int _NextBuzzMs = 40;
    // Set by code.
    float shownFill = 0.0f;    // the fill's width, 0 to 1
    float pulseLeft = 0.0f;    // seconds of the running pulse

protected:
    void on_first_frame() override;
    void on_late_frame() override;
    void on_destroy() override;

private:
    void OnShaped(float progress);
    void EaseFill();
    void ShowPulse();
    void BuzzWhenNextAppears();

    engine::ListenerId shapedListener_ = 0;
    std::optional<float> lastProgress_;
    bool nextShown_ = false;
    bool fillWasShown_ = false;
    bool pulsing_ = false;  // the dots are off their rest
};

}  // namespace GameViews
