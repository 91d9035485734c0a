#include "framework/ui/color_gradual_change.h"

#include <algorithm>
#include <cstdint>

namespace {

// Truncated, not rounded, to 8 bits: 0.5 gives 127.
std::uint8_t ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // NaN too
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint8_t>(channel * 255.0f);
}

engine::Color32 ToColor32(const engine::Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

}  // namespace

void ColorGradualChange::ModifyMesh(engine::UiVertexBuilder& vh) {
    if (!is_active()) return;
    std::vector<engine::UiVertex> vertices;
    vh.get_triangle_list(vertices);
    ModifyVertices(vertices);
    vh.clear();
    vh.add_triangle_list(vertices);
}

void ColorGradualChange::ModifyVertices(std::vector<engine::UiVertex>& vList) const {
    if (vList.empty() || !is_active()) return;
    float bottom = vList.front().position.y;
    float top = bottom;
    for (const engine::UiVertex& v : vList) {
        bottom = std::min(bottom, v.position.y);
        top = std::max(top, v.position.y);
    }
    const float h = top - bottom;
    for (engine::UiVertex& v : vList) {
        float t = h > 0.0f ? (v.position.y - bottom) / h : 0.0f;
        t = std::clamp(t + _colorScale, 0.0f, 1.0f);
        v.color = ToColor32(_buttomColor + (_topColor - _buttomColor) * t);
    }
}
