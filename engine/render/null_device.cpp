/*
 * Stands in for a GPU by recording: each draw call appends an entry with the target bound at that
 * moment, and present() turns the list into the finished frame. Pixel reads give transparent
 * black. The base device's ids and its default refusal to keep images are here too.
 */
#include "engine/render/null_device.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_next_device_id{1};
// Cameras that draw only into render targets never present: a frame's worth is plenty.
constexpr std::size_t kMostKept = 1 << 14;
}  // namespace

GraphicsDevice::GraphicsDevice() : id_(g_next_device_id++) {}

// A false here makes RenderSystem::start_picture mark the camera's backdrop unsupported and draw
// it afresh each frame.
bool GraphicsDevice::keep_image(const KeptImage&) { return false; }
bool GraphicsDevice::restore_image(const KeptImage&) { return false; }

void NullDevice::set_screen_size(int width, int height) {
    width_ = width;
    height_ = height;
}

void NullDevice::draw(const Mesh& mesh, int sub_mesh, const DrawState& state,
                      const Matrix4x4& model) {
    if (current_.size() >= kMostKept) current_.clear();
    // Holds the mesh by address, so an entry's mesh may be read only while that mesh lives.
    current_.push_back({&mesh, sub_mesh, 0, state, model, target_, {}});
}

void NullDevice::draw_ui(const UiVertex*, std::size_t count, const DrawState& state) {
    if (current_.size() >= kMostKept) current_.clear();
    current_.push_back({nullptr, 0, count, state, Matrix4x4(), target_, {}});
}

void NullDevice::smooth_edges(const PixelRect& area) {
    if (current_.size() >= kMostKept) current_.clear();
    // Neither a mesh nor UI vertices: the area is what this entry carries.
    current_.push_back({nullptr, 0, 0, DrawState{}, Matrix4x4(), target_, area});
}

void NullDevice::read_pixels(RenderTarget*, int, int, int width, int height, Color32* out) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(width) * height, Color32(0, 0, 0, 0));
}

void NullDevice::present() {
    // Only the last frame is kept: a game on this device may run for hours.
    presented_.swap(current_);
    // After the swap this holds the frame before; clearing it keeps its storage for the next one.
    current_.clear();
}

std::unique_ptr<GraphicsDevice> make_null_device(int width, int height) {
    static bool said = false;
    if (!said) {
        Log::warning("No GL device: rendering is off (the null device draws nothing)");
        said = true;
    }
    return std::make_unique<NullDevice>(width, height);
}

}  // namespace engine
