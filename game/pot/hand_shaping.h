#pragma once

// HandShaping: the potter's hand on the clay, beside the pot. It hears from the rig what the
// player does with the hand (`ToolsControl::Pressing`) and shapes through the pot's own
// screen-point step, the one way the hand changes the clay:
//
//   a drag      (faster than `_SlowSpeed`) one step per few pixels dragged, so the pull follows the drag's length:
//               sideways pulls the wall out or presses it in at that height, up or down
//               stretches or squats the pot
//   the grip    a drag that leaves the clay (past the rim, past the wall) pulls on at the last
//               point it held, so pulling up from the rim makes the pot taller
//   held slow   the hand held still or moved slowly evens the clay under it: a bulge is
//               pressed in and a hollow let out towards the line of the clay a reach above
//               and below (a step that moves nothing, once it is there)
//
// A press that goes down off the clay and never reaches it shapes nothing.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "game/pot/pottery_prototype.h"
#include "game/tools/player_press.h"
#include "game/tools/tools_control.h"

namespace GameViews {

class HandShaping : public engine::Component {
public:
    // Scene data.
    engine::Ref<GameUtils::Control::ToolsControl> _Rig;
    engine::Ref<PotteryPrototype> _Pot;
    float _PixelsPerPull = 2.0f;     // sideways pixels dragged per step
    float _PixelsPerStretch = 4.0f;  // upward or downward pixels dragged per step
    int _MostStepsAFrame = 12;       // a fling shapes on over the next frames, not all at once
    float _SlowSpeed = 60.0f;        // pixels a second: slower than this the hand evens the clay, faster it pulls
    float _EvenInterval = 0.05f;     // seconds of a slow hand per evening step

protected:
    void on_first_frame() override;
    void on_destroy() override;

private:
    void OnPress(const GameUtils::Control::PlayerPress& press);
    // Where the camera's ray through a screen point meets the clay, if it does.
    std::optional<engine::Vector3> OnClay(engine::Vector3 screenPoint) const;
    void Pull(engine::Vector3 at);
    void Even(engine::Vector3 at, engine::Vector3 onClay);

    engine::ListenerId listener_ = 0;
    std::optional<engine::Vector3> grip_;       // the last screen point of this press on the clay
    std::optional<engine::Vector3> gripClay_;   // and where it met the clay
    engine::Vector2 pending_;                   // pixels dragged that have not yet shaped
    float slowFor_ = 0.0f;                      // seconds the hand has been slow
};

}  // namespace GameViews
