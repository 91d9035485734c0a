#pragma once

// PaintBrush: paints where the brush meets a paintable surface, in the colour its tip shows.
// The point is where the camera's ray through the tip lands on the surface's current mesh,
// so the paint goes where the player sees the tip. It paints while a finger (or the left
// mouse button) is down and touch gestures are on; from frame to frame it joins its splats
// into a stroke, so a brush held still against a spinning surface draws a clean band. What it
// lays from a press to its lift is one stroke for undo-last (engine::Painting).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/paint/paintable.h"
#include "engine/render/camera.h"

namespace engine {

class PaintBrush : public Component {
public:
    // Scene data.
    Ref<Camera> camera;
    Ref<SceneObject> tip;  // its renderer's material colour is the paint's
    float radius = 14.0f;  // texels
    float hardness = 0.55f;

    // Whether it laid paint this frame, and where on the surface (what a brush's sound
    // follows).
    bool stroking() const { return stroking_; }
    Vector2 stroke_uv() const { return last_uv_; }

protected:
    void on_late_frame() override;
    void on_disable() override {
        stroking_ = false;
        stroke_open_ = false;
    }

private:
    bool stroking_ = false;     // the last frame laid paint: this one joins on
    bool stroke_open_ = false;  // this press has begun its stroke
    Ref<Paintable> last_surface_;
    Vector2 last_uv_;
};

}  // namespace engine
