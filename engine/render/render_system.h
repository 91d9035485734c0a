#pragma once

// RenderSystem: the renderer in the frame. After on_late_frame it renders every enabled
// camera in the order of their depth, each into its target texture or the screen, and
// shows the screen. Its graphics device is given (the app's window) or made on first use by
// the installed headless maker (the GL ES device on EGL, see set_headless_device_maker);
// where none is installed or it can make none, the null device is used, which says so once
// in the log.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/system.h"
#include "engine/math/rect.h"
#include "engine/render/graphics_device.h"

namespace engine {

class Camera;
class Light;
namespace detail {
struct Backdrop;
}
class Material;
class Mesh;
class MeshRenderer;

// Something drawn over the cameras' pictures on the screen every frame (the UI's canvases).
class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    virtual void draw_overlay(GraphicsDevice& device) = 0;
};

class RenderSystem : public System {
public:
    explicit RenderSystem(Runtime& runtime);
    ~RenderSystem() override;

    // The running runtime's renderer, made on first use.
    static RenderSystem& get();

    GraphicsDevice& device();
    // Renders with this device from now on (the app's window device).
    void use_device(std::unique_ptr<GraphicsDevice> device);

    // Whether cameras render every frame. Tests that only read cameras' maths turn it off.
    bool render_every_frame = true;
    std::uint64_t frames_rendered() const { return frames_rendered_; }
    // Whether a camera that clears to its colour keeps what it draws of the backdrop
    // renderers (MeshRenderer::backdrop), once it has drawn them the same twice in a row, and
    // starts the next frames from that copy for as long as drawing them again would give the
    // same pixels: its view, target, light and ambient light, and each backdrop renderer's
    // mesh, placement and material unchanged.
    bool keep_backdrops = true;
    // Camera frames that started from a kept backdrop instead of drawing it.
    std::uint64_t backdrops_restored() const { return backdrops_restored_; }

    void render(Camera& camera);

    void on_render() override;

    // Kept up to date by the components' enable hooks.
    void add(Camera& camera);
    void remove(Camera& camera);
    void add(Light& light);
    void remove(Light& light);
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(ScreenOverlay& overlay);
    void remove(ScreenOverlay& overlay);
    // Renders the screen now: its cameras, then the overlays (autoplay's full-screen pictures).
    void render_screen();

private:
    // Anti-aliases what the camera just drew on the layers RenderSettings names.
    void smooth_edges(Camera& camera);

    std::unique_ptr<GraphicsDevice> device_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ScreenOverlay*> overlays_;
    std::uint64_t frames_rendered_ = 0;
    friend class Screen;
    float safe_insets_[4] = {0, 0, 0, 0};  // left, top, right, bottom
    std::uint64_t backdrops_restored_ = 0;
    std::uint64_t device_losses_ = 0;  // the device's count of lost contexts, as last seen
    // One camera's draws, sorted before drawing; kept to spare the frame its allocations.
    struct Draw {
        float distance;
        const MeshRenderer* renderer;
        const Mesh* mesh;
        int sub_mesh;
        const Material* material;
    };
    std::vector<Draw> opaque_, blended_, backdrop_;
    std::unordered_map<const Camera*, std::unique_ptr<detail::Backdrop>> backdrops_;
    // Clears the camera's target, or restores its kept backdrop, or draws and keeps it.
    void start_picture(Camera& camera, const ViewSetup& view);
};

// The size of the screen the cameras without a target render into, in pixels.
class Screen {
public:
    static int width();
    static int height();
    // Headless: resizes the offscreen screen (the window decides its own size).
    static void set_size(int width, int height);
    // The part of the screen no notch, rounded corner or system bar covers, in pixels from
    // the bottom left: the whole screen unless the platform gave insets.
    static Rect safe_area();
    // The platform's insets from each edge, in pixels (a browser's env(safe-area-inset-*)).
    static void set_safe_insets(float left, float top, float right, float bottom);
};

// Renders the screen now and reads it back: a picture of what a player would see.
std::shared_ptr<Texture> capture_screen();

// What the render system makes its device with when it must draw before a device was given
// (headless play, tests): a maker that may return null, after which the null device is used.
// The GL ES device's target installs its own (engine::use_gles_when_headless); with none
// installed, every such render system draws on the null device.
using HeadlessDeviceMaker = std::unique_ptr<GraphicsDevice> (*)(int width, int height);
void set_headless_device_maker(HeadlessDeviceMaker maker);
std::unique_ptr<GraphicsDevice> make_null_device(int width, int height);

}  // namespace engine
