#pragma once

// GraphicsDevice: what the renderer asks of a graphics API. The renderer hands it plain
// draw states (materials are resolved above it); the device applies them and keeps no
// policy of its own. The GL ES 3 device draws; the null device, used only where no GL
// context can be made, draws nothing and keeps what it was asked to draw. Game code never
// sees either: it works with cameras, meshes and materials.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/render/draw_state.h"
#include "engine/render/gpu_cache.h"

namespace engine {

class Mesh;
class RenderTarget;
class Texture;
struct UiVertex;

// A rectangle of pixels, from the bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// What a camera's view gives every draw of one pass.
struct ViewSetup {
    Matrix4x4 view;        // world to camera (left-handed, looking along +z)
    // Camera to clip space, depth from 0 at the near plane to 1 at the far one; a device
    // maps that onto its own depth range.
    Matrix4x4 projection;
    Vector3 camera_position;
    Vector3 to_light{0.0f, 1.0f, 0.0f};  // unit vector towards the directional light
    Color light_color = Color::black();   // colour x intensity; black when there is no light
    Color ambient = Color::black();
};

// A copy of a target's colour and depth that a device keeps for the renderer (what a camera
// drew of the things that stay put); the device's copy goes with it.
struct KeptImage {
    mutable GpuCache gpu;
};

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // "OpenGL ES 3.2 Mesa ..." or "null".
    virtual std::string description() const = 0;
    virtual bool draws() const = 0;
    // Tells the device's resources apart from another device's (meshes outlive devices).
    std::uint64_t id() const { return id_; }

    // The size of the screen: the window's drawable area, or the offscreen screen image.
    virtual int screen_width() const = 0;
    virtual int screen_height() const = 0;
    // Headless only: resizes the offscreen screen image.
    virtual void set_screen_size(int width, int height) = 0;

    // Where draws go from now on: a render target, or the screen (null).
    virtual void bind_target(RenderTarget* target) = 0;
    // Clears the bound target's colour (when given) and depth.
    virtual void clear(const Color* color, bool depth) = 0;
    virtual void set_view(const ViewSetup& view) = 0;
    virtual void draw(const Mesh& mesh, int sub_mesh, const DrawState& state,
                      const Matrix4x4& model) = 0;
    // Draws UI triangles (three vertices each, in screen pixels) with `state`, times the
    // vertices' colours.
    virtual void draw_ui(const UiVertex* vertices, std::size_t count, const DrawState& state) = 0;
    // Copies the bound target's colour and depth into `image`, and back over the whole bound
    // target, so that a frame can start from what stays put instead of drawing it again.
    // False where the device cannot copy that target (a multisampled one, the null device):
    // nothing is kept or restored then.
    virtual bool keep_image(const KeptImage& image);
    virtual bool restore_image(const KeptImage& image);
    // Changes whenever the device has lost what it drew and kept (a context given back
    // empty): whoever keeps images starts over as with a new device, drawing before keeping.
    virtual std::uint64_t losses() const { return 0; }
    // Smooths the edges of what was drawn in a rectangle of the bound target, as if it had
    // been drawn anti-aliased.
    virtual void smooth_edges(const PixelRect& area) = 0;
    // Reads a rectangle of a render target (the screen when null), bottom row first.
    virtual void read_pixels(RenderTarget* source, int x, int y, int width, int height,
                             Color32* out) = 0;
    // Waits until every draw so far is done.
    virtual void finish() = 0;
    // Shows the screen (a window swaps its buffers; headless does nothing).
    virtual void present() = 0;

protected:
    GraphicsDevice();

private:
    std::uint64_t id_;
};

}  // namespace engine
