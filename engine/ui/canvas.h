#pragma once

// Canvas: the root of a screen-space UI, drawn over the 3D scene. Its children are laid out
// in canvas units of a reference resolution; the canvas scales them to the screen, matching
// the reference's width and height as `match` says (0 width, 1 height, 0.5 both alike), or,
// with `expand`, so that the whole reference rectangle fits inside the screen's safe area
// and the canvas grows beyond it the other way (a taller phone gets a taller canvas).

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {

class Canvas : public Component {
public:
    using RequiredComponents = Requires<class UiRect>;

    Vector2 reference_resolution{720.0f, 1280.0f};
    float match = 0.5f;
    bool expand = false;
    // Canvases draw from the lowest order up, and take the pointer from the highest down.
    int sort_order = 0;

    // Screen pixels per canvas unit.
    float scale_factor() const;
    // Fits the canvas to the screen: its rectangle covers it, its scale is the factor.
    void fit_to_screen();

protected:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine
