#pragma once

// Rotate: spins its object about its up axis at a constant rate. The pot carries one and
// keeps turning through every stage.

#include <cstdint>

#include "engine/core/component.h"

namespace GameViews::ViewUtils {

class Rotate : public engine::Component {
public:
    // Degrees per second (scene data).
    std::int32_t speed = 0;
    bool rotationEnabled = true;

    void SetEnabled(bool b) { rotationEnabled = b; }

protected:
    void on_frame() override;
};

}  // namespace GameViews::ViewUtils
