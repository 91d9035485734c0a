#pragma once

// GraphicsDevice: what the renderer asks of a graphics API. The GL ES 3 device draws; the
// null device, used only where no GL context can be made, draws nothing. Game code never
// sees either: it works with cameras, meshes and materials.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace engine {

class Material;
class Mesh;
class RenderTarget;
class Texture;
struct UiVertex;

// What a camera's view gives every draw of one pass.
struct ViewSetup {
    Matrix4x4 view;        // world to camera (left-handed, looking along +z)
    Matrix4x4 projection;  // camera to clip space
    Vector3 camera_position;
    Vector3 to_light{0.0f, 1.0f, 0.0f};  // unit vector towards the directional light
    Color light_color = Color::black();   // colour x intensity; black when there is no light
    Color ambient = Color::black();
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
    virtual void draw(const Mesh& mesh, int sub_mesh, const Material& material,
                      const Matrix4x4& model) = 0;
    // Draws UI triangles (three vertices each, in screen pixels) over what is there, blended,
    // without depth: the material's colour and shader (grey or not), the texture (white when
    // none) and the vertex colours, times `tint`.
    virtual void draw_ui(const UiVertex* vertices, std::size_t count, const Material& material,
                         const Texture* texture, Color tint) = 0;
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
