#pragma once

// What a camera's kept backdrop was drawn from: everything that shows in it, compared exactly
// (a colour's or a matrix's last bit included), so that a backdrop is restored only while
// drawing it again would give the same pixels.

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/render/draw_state.h"
#include "engine/render/graphics_device.h"

namespace engine {

class Mesh;
class MeshRenderer;
class RenderTarget;

namespace detail {

struct BackdropDraw {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    std::uint64_t mesh_version = 0;
    int sub_mesh = 0;
    Matrix4x4 model;
    DrawState state;
    std::uint64_t texture_version = 0;
    int texture_sampling = 0;  // its filter and wrap, which change without its version
};

struct BackdropKey {
    const RenderTarget* target = nullptr;
    int width = 0, height = 0;
    Color background;
    ViewSetup view;
    std::vector<BackdropDraw> draws;  // in the order they are drawn
};

bool same(const BackdropKey& a, const BackdropKey& b);

// One camera's kept backdrop.
struct Backdrop {
    KeptImage image;
    BackdropKey key;
    bool drawn = false;         // `key` describes the camera's last backdrop
    bool kept = false;          // and the image holds it
    bool unsupported = false;   // the device could not keep the camera's target
};

}  // namespace detail
}  // namespace engine
