#pragma once

// NullDevice: where no GL context can be made, the game still runs and draws nothing. It
// keeps the draw states it was handed, as the GL device would have applied them, so tests
// can check what the renderer asks for without a GPU.

#include <cstddef>
#include <vector>

#include "engine/render/graphics_device.h"

namespace engine {

struct RecordedDraw {
    const Mesh* mesh = nullptr;  // null for UI triangles
    int sub_mesh = 0;
    std::size_t ui_vertices = 0;
    DrawState state;
    Matrix4x4 model;
    const RenderTarget* target = nullptr;  // where it went; null for the screen
};

class NullDevice final : public GraphicsDevice {
public:
    NullDevice(int width, int height) : width_(width), height_(height) {}

    // The draws since the last present (or since the device was made).
    const std::vector<RecordedDraw>& recorded() const { return current_; }
    // The draws of the frame the last present showed.
    const std::vector<RecordedDraw>& presented() const { return presented_; }

    std::string description() const override { return "null"; }
    bool draws() const override { return false; }
    int screen_width() const override { return width_; }
    int screen_height() const override { return height_; }
    void set_screen_size(int width, int height) override;
    void bind_target(RenderTarget* target) override { target_ = target; }
    void clear(const Color*, bool) override {}
    void set_view(const ViewSetup&) override {}
    void draw(const Mesh& mesh, int sub_mesh, const DrawState& state,
              const Matrix4x4& model) override;
    void draw_ui(const UiVertex* vertices, std::size_t count, const DrawState& state) override;
    void read_pixels(RenderTarget* source, int x, int y, int width, int height,
                     Color32* out) override;
    void finish() override {}
    void present() override;

private:
    int width_;
    int height_;
    const RenderTarget* target_ = nullptr;
    std::vector<RecordedDraw> current_, presented_;
};

}  // namespace engine
