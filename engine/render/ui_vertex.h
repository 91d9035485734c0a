#pragma once

// UiVertex: a corner of the UI's triangles, in the graphic's local space until drawn, in
// screen pixels when the device draws it.

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

struct UiVertex {
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv;
    bool operator==(const UiVertex&) const = default;
};

}  // namespace engine
