#pragma once

// Camera: renders the layers in its culling mask, seen from its object along its forward
// axis, into its target texture or the screen. Cameras render every frame in the order of
// their depth (lowest first); render() renders once at once.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"
#include "engine/render/layers.h"

namespace engine {

class RenderTarget;

enum class CameraClear { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    float field_of_view = 60.0f;  // vertical, degrees
    // Where set (width / height), a picture narrower than this aspect keeps the width this
    // aspect would show: the vertical field grows instead, so that a taller phone shows more
    // above and below, never less at the sides.
    float keep_width_below_aspect = 0.0f;
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000.0f;
    CameraClear clear_flags = CameraClear::SolidColor;
    Color background_color{0.19f, 0.30f, 0.47f, 1.0f};
    std::uint32_t culling_mask = Layers::kEverything;
    float depth = 0.0f;
    // Renders here instead of the screen when set.
    std::shared_ptr<RenderTarget> target_texture;

    // The size of what it renders into, in pixels.
    int pixel_width() const;
    int pixel_height() const;
    float aspect() const;
    // The vertical field of view in effect for the picture's aspect, degrees.
    float vertical_field_of_view() const;

    Matrix4x4 world_to_camera_matrix() const;
    Matrix4x4 projection_matrix() const;

    // The ray from the camera through a screen point (pixels from the bottom left; z unused).
    Ray screen_point_to_ray(Vector3 screen_point) const;
    // A world point on screen: x and y in pixels from the bottom left, z its distance in
    // front of the camera along its forward axis.
    Vector3 world_to_screen_point(Vector3 world_point) const;
    // The world point at screen (x, y) and z units in front of the camera.
    Vector3 screen_to_world_point(Vector3 screen_point) const;

    // Renders now, into the target texture or the screen.
    void render();

protected:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine
