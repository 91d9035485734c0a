#pragma once

// The colours of the eight paints, in the order of PaintColor: the brush tips show them and
// the palette's buttons wear them.

#include <array>
#include <string_view>

#include "engine/math/color.h"

namespace scenes {

struct PaintSwatch {
    std::string_view name;
    engine::Color color;
};

inline constexpr std::array<PaintSwatch, 8> kPaintSwatches{{
    {"Yellow", {0.97f, 0.80f, 0.16f, 1.0f}},
    {"Green", {0.26f, 0.66f, 0.30f, 1.0f}},
    {"Cyan", {0.20f, 0.78f, 0.84f, 1.0f}},
    {"Indiego", {0.29f, 0.20f, 0.62f, 1.0f}},
    {"Red", {0.85f, 0.18f, 0.16f, 1.0f}},
    {"Purple", {0.60f, 0.26f, 0.70f, 1.0f}},
    {"Brown", {0.50f, 0.30f, 0.16f, 1.0f}},
    {"Blue", {0.16f, 0.36f, 0.86f, 1.0f}},
}};

}  // namespace scenes
