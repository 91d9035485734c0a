#pragma once

// Linear RGBA colours as floats (Color) and as packed bytes for vertex data and textures
// (Color32).

#include <cstdint>
#include <iosfwd>

#include "engine/math/mathf.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float in_r, float in_g, float in_b, float in_a = 1.0f)
        : r(in_r), g(in_g), b(in_b), a(in_a) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Perceived brightness with the Rec. 601 luma weights; alpha is ignored.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    static constexpr Color lerp_unclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    // t clamped to [0, 1].
    static constexpr Color lerp(const Color& x, const Color& y, float t) {
        return lerp_unclamped(x, y, mathf::clamp01(t));
    }
};

constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Componentwise, as when tinting.
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, const Color& c) {
    return c * s;
}
constexpr Color operator/(const Color& c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}

// Tolerant like the vectors (squared distance over r, g, b, a), since colours are usually
// computed.
constexpr bool operator==(const Color& x, const Color& y) {
    const Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < mathf::vector_equal_sqr_distance;
}
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

// Prints "RGBA(r, g, b, a)".
std::ostream& operator<<(std::ostream& os, const Color& c);

constexpr Color lerp(const Color& x, const Color& y, float t) {
    return Color::lerp(x, y, t);
}

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t in_r, std::uint8_t in_g, std::uint8_t in_b,
                      std::uint8_t in_a = 255)
        : r(in_r), g(in_g), b(in_b), a(in_a) {}
    // Each channel is clamped to [0, 1] and rounded to the nearest of the 256 steps, so a
    // Color made from a Color32 converts back to the same bytes.
    constexpr explicit Color32(const Color& c)
        : r(to_byte(c.r)), g(to_byte(c.g)), b(to_byte(c.b)), a(to_byte(c.a)) {}

    constexpr Color to_color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

private:
    static constexpr std::uint8_t to_byte(float channel) {
        // Written so that NaN lands on 0 instead of in an undefined float-to-int cast.
        if (!(channel > 0.0f)) return 0;
        if (channel >= 1.0f) return 255;
        return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
    }
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) {
    return !(x == y);
}

// Prints "RGBA(r, g, b, a)" with the byte values.
std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace engine
