#pragma once

// A 2D axis-aligned rectangle for screen and UI layout, given by its minimum corner and size.
// Width and height are expected to be non-negative.

#include "engine/math/vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float in_x, float in_y, float in_width, float in_height)
        : x(in_x), y(in_y), width(in_width), height(in_height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect min_max_rect(float x_min, float y_min, float x_max, float y_max) {
        return {x_min, y_min, x_max - x_min, y_max - y_min};
    }

    constexpr float x_max() const { return x + width; }
    constexpr float y_max() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x_max(), y_max()}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open, so rects that tile the screen never both claim a point on their shared edge.
    constexpr bool contains(const Vector2& point) const {
        return point.x >= x && point.x < x_max() && point.y >= y && point.y < y_max();
    }
    // Rects that only share an edge do not overlap.
    constexpr bool overlaps(const Rect& other) const {
        return other.x < x_max() && other.x_max() > x && other.y < y_max() && other.y_max() > y;
    }
};

// Exact: rects are usually set, not computed, and layout code relies on exact matches.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

}  // namespace engine
