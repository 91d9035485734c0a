#pragma once

// Light: a directional light shining along its object's forward axis. The renderer uses
// the brightest enabled one; ambient light comes from RenderSettings.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;

protected:
    void on_enable() override;
    void on_disable() override;
};

// The scene's settings for all its cameras.
class RenderSettings {
public:
    static Color ambient_light();
    static void set_ambient_light(Color color);
    // The layers whose objects' edges are anti-aliased: each camera smooths the part of its
    // picture that their bounds cover, after drawing. None unless a scene says so.
    static std::uint32_t smooth_edges();
    static void set_smooth_edges(std::uint32_t layers);
};

}  // namespace engine
