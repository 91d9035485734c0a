#pragma once

// PotState: what makes one pot the pot it is, apart from the screen it is on: the mesh as it
// was shaped and its vertical scale, the painted texture, the clay's finish and, once fired,
// the glaze laid over the paint. The pot reads it from itself and can be given one back, so a
// kept pot can be shown again on the wheel.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/texture.h"

namespace GameViews {

struct PotState {
    // The mesh in the pot's own space: its bottom at y = 0, its axis the y axis.
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<std::uint32_t> triangles;  // three a triangle, clockwise seen from the front
    float yScale = 1.0f;                   // the pot's local vertical scale
    std::shared_ptr<engine::Texture> paint;  // the painted texture (a copy of its own)
    // The clay's finish: "_Metallic", "_Glossiness" and "_GlossMapScale" of its material.
    float metallic = 0.0f;
    float glossiness = 0.5f;
    float glossMapScale = 1.0f;
    bool fired = false;
    engine::Color glaze{1, 1, 1, 0};  // the colour laid over the paint once fired
};

}  // namespace GameViews
