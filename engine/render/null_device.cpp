// The null device: where no GL context can be made, the game still runs, and draws nothing.

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_next_device_id{1};
}  // namespace

// Each device takes the next number, starting at 1, so an id tells two devices apart even if the
// second is made at the first one's address. The atomic counter keeps ids distinct across threads.
GraphicsDevice::GraphicsDevice() : id_(g_next_device_id++) {}

namespace {

// Keeps nothing but a size, so Screen can still report and change one while drawing calls do
// nothing.
class NullDevice final : public GraphicsDevice {
public:
    NullDevice(int width, int height) : width_(width), height_(height) {}
    std::string description() const override { return "null"; }
    bool draws() const override { return false; }
    int screen_width() const override { return width_; }
    int screen_height() const override { return height_; }
    void set_screen_size(int width, int height) override {
        width_ = width;
        height_ = height;
    }
    void bind_target(RenderTarget*) override {}
    void clear(const Color*, bool) override {}
    void set_view(const ViewSetup&) override {}
    void draw(const Mesh&, int, const Material&, const Matrix4x4&) override {}
    void draw_ui(const UiVertex*, std::size_t, const Material&, const Texture*, Color) override {}
    // Transparent black gives the caller defined pixels although nothing was drawn; out must hold
    // width * height of them. The cast comes before the product, so it is computed in the wider
    // type.
    void read_pixels(RenderTarget*, int, int, int width, int height, Color32* out) override {
        std::fill(out, out + static_cast<std::ptrdiff_t>(width) * height, Color32(0, 0, 0, 0));
    }
    void finish() override {}
    void present() override {}

private:
    int width_;
    int height_;
};

}  // namespace

std::unique_ptr<GraphicsDevice> make_null_device(int width, int height) {
    // Lasts for the whole process, so the warning appears once however many null devices are made.
    static bool said = false;
    if (!said) {
        Log::warning("No GL context could be made: rendering is off (the null device draws nothing)");
        said = true;
    }
    return std::make_unique<NullDevice>(width, height);
}

}  // namespace engine
