#pragma once

// Light: a directional light shining along its object's forward axis. The renderer uses
// the brightest enabled one; ambient light comes from RenderSettings.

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

class RenderSettings {
public:
    static Color ambient_light();
    static void set_ambient_light(Color color);
};

}  // namespace engine
