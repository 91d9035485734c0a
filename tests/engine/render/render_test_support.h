#pragma once

// What the renderer's tests share: scenes of one shape and one camera, pictures read back
// from a render target or the screen, and the pixels of a picture that are not background.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine::render_testing {

// A picture of a render target or the screen, bottom row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    Color32 at(int x, int y) const;
    // For a look while a test is written: the picture as a PNG file.
    void save(const std::string& path) const;
};

// Reads a whole render target (the screen when null) back through Texture::read_pixels.
Picture read_picture(RenderTarget* target);

// The pixels of a picture that differ from the background colour.
struct Silhouette {
    int count = 0;
    int min_x = 0, min_y = 0, max_x = -1, max_y = -1;
    // The mean of the pixels' centres, in pixels from the bottom left like screen points.
    double centre_x = 0.0, centre_y = 0.0;
    Color mean;  // their mean colour

    int width() const { return max_x - min_x + 1; }
    int height() const { return max_y - min_y + 1; }
};

Silhouette silhouette(const Picture& picture, Color32 background);

// An object showing `mesh` with `material` at `position`.
SceneObject& add_shape(const std::string& name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, Vector3 position = {});
std::shared_ptr<Material> material(const char* shader, Color color);
// A camera at `position` looking along +z, rendering into a new width x height target.
Camera& add_camera(Vector3 position, int width, int height);

// The background the tests' cameras clear to: a colour no shape is drawn in.
inline constexpr Color32 kBackground{20, 40, 60, 255};

::testing::AssertionResult near(const Color& actual, const Color& expected, float tolerance);
::testing::AssertionResult near(const Vector3& actual, const Vector3& expected, float tolerance);

}  // namespace engine::render_testing
