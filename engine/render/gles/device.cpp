// The GL ES 3 device: applies the draw states it is handed with its programs and its GPU
// copies of meshes, textures and render targets, into a render target or the screen (an
// offscreen screen image when there is no window).
//
// In this file: GlesDevice (making and releasing; the screen and its size; binding a target
// and clearing; draw and draw_ui; smooth_edges; read_pixels, finish and present; prepare,
// the program, texture and fixed state of one draw; the UI's stream buffer), then
// make_gles_device and make_headless_device.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/platform/headless_surface.h"
#include "engine/render/gles/context.h"
#include "engine/render/gles/edge_smoothing.h"
#include "engine/render/gles/gl.h"
#include "engine/render/gles/gles_device.h"
#include "engine/render/gles/programs.h"
#include "engine/render/gles/render_state.h"
#include "engine/render/gles/resources.h"
#include "engine/render/gles/screen_image.h"
#include "engine/render/render_system.h"
#include "engine/render/render_target.h"
#include "engine/render/ui_vertex.h"

namespace engine {

namespace {

using namespace gles;

class GlesDevice final : public GraphicsDevice {
public:
    GlesDevice(std::unique_ptr<GlSurface> surface, int width, int height)
        : surface_(std::move(surface)),
          context_(std::make_shared<Context>(Context{surface_.get()})),
          resources_(id(), context_, surface_->context_can_be_lost()),
          screen_width_(width),
          screen_height_(height),
          restorations_(surface_->context_restorations()) {
        // The new surface made its context current without the devices knowing.
        surface_->make_current();
        set_current(context_.get());
        try {
            start();
        } catch (...) {
            set_current(nullptr);
            throw;
        }
    }

    ~GlesDevice() override {
        use(*context_);
        if (previous_frame_ != nullptr) glDeleteSync(previous_frame_);
        programs_.release();
        edges_.release();
        screen_.release();
        glDeleteVertexArrays(1, &ui_vao_);
        glDeleteBuffers(1, &ui_vbo_);
        context_.reset();      // every cached resource's deleter now does nothing
        set_current(nullptr);  // the surface may release its context as it goes
    }

    std::string description() const override { return description_; }
    bool draws() const override { return true; }
    int screen_width() const override {
        return surface_->offscreen() ? screen_width_ : surface_->width();
    }
    int screen_height() const override {
        return surface_->offscreen() ? screen_height_ : surface_->height();
    }

    void set_screen_size(int width, int height) override {
        if (width < 1 || height < 1)
            throw ArgumentError("The screen is at least one pixel wide and high.", "width");
        if (!surface_->offscreen()) return;  // a window decides its own size
        use(*context_);
        screen_width_ = width;
        screen_height_ = height;
        screen_.make(width, height);
    }

    void bind_target(RenderTarget* target) override {
        if (surface_->context_restorations() != restorations_) start_over();
        use(*context_);
        if (target == nullptr) {
            bound_framebuffer_ = surface_->offscreen() ? screen_.framebuffer() : 0;
            bound_width_ = screen_width();
            bound_height_ = screen_height();
            bound_depth_format_ = surface_->offscreen() ? GL_DEPTH_COMPONENT24 : window_depth_format();
        } else {
            bound_framebuffer_ = resources_.target(*target).framebuffer;
            bound_width_ = target->width();
            bound_height_ = target->height();
            bound_depth_format_ = target->depth_bits() == 0    ? GL_NONE
                                  : target->depth_bits() == 16 ? GL_DEPTH_COMPONENT16
                                                               : GL_DEPTH_COMPONENT24;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, bound_framebuffer_);
        glViewport(0, 0, bound_width_, bound_height_);
    }

    void clear(const Color* color, bool depth) override {
        use(*context_);
        GLbitfield mask = 0;
        if (color != nullptr) {
            glClearColor(color->r, color->g, color->b, color->a);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (depth) {
            glDepthMask(GL_TRUE);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (mask != 0) glClear(mask);
    }

    void set_view(const ViewSetup& view) override {
        pass_.view_projection = gl_clip_space(view.projection) * view.view;
        pass_.camera_position = view.camera_position;
        pass_.to_light = view.to_light.normalized();
        pass_.light_color = view.light_color;
        pass_.ambient = view.ambient;
    }

    void draw(const Mesh& mesh, int sub_mesh, const DrawState& state,
              const Matrix4x4& model) override {
        use(*context_);
        MeshGpu& gpu = resources_.mesh(mesh);
        const auto& [count, offset] = gpu.sub_meshes[static_cast<std::size_t>(sub_mesh)];
        if (count == 0) return;
        prepare(state, pass_, model);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
        glBindVertexArray(0);
    }

    void draw_ui(const UiVertex* vertices, std::size_t count, const DrawState& state) override {
        if (count == 0) return;
        use(*context_);
        if (ui_vao_ == 0) make_ui_buffer();
        // In screen pixels: an orthographic pass over the bound target.
        PassUniforms pixels;
        pixels.view_projection = gl_clip_space(Matrix4x4::ortho(
            0.0f, static_cast<float>(bound_width_), 0.0f, static_cast<float>(bound_height_), -1.0f,
            1.0f));
        prepare(state, pixels, Matrix4x4());
        ui_scratch_.resize(count * 12);
        float* out = ui_scratch_.data();
        for (std::size_t i = 0; i < count; ++i, out += 12) {
            const UiVertex& v = vertices[i];
            const float item[12] = {v.position.x, v.position.y, 0.0f, 0.0f, 0.0f, -1.0f, v.uv.x, v.uv.y,
                                    v.color.r / 255.0f, v.color.g / 255.0f, v.color.b / 255.0f,
                                    v.color.a / 255.0f};
            std::copy(item, item + 12, out);
        }
        glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_scratch_.size() * sizeof(float)),
                     ui_scratch_.data(), GL_STREAM_DRAW);
        glBindVertexArray(ui_vao_);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
        glBindVertexArray(0);
    }

    bool keep_image(const KeptImage& image) override {
        use(*context_);
        if (bound_depth_format_ == kCannotKeep) return false;
        KeptGpu& kept = resources_.kept(image, bound_width_, bound_height_, bound_depth_format_);
        kept.filled = blit(bound_framebuffer_, kept.framebuffer, Check::Errors);
        return kept.filled;
    }

    std::uint64_t losses() const override { return restorations_; }

    bool restore_image(const KeptImage& image) override {
        use(*context_);
        if (bound_depth_format_ == kCannotKeep) return false;
        KeptGpu& kept = resources_.kept(image, bound_width_, bound_height_, bound_depth_format_);
        if (!kept.filled) return false;
        if (bound_framebuffer_ == 0) touch_window_buffer();
        // The copy back has the formats and sizes the keeping copy was checked with, so it asks
        // GL for no error: in a browser every error query waits for the GPU's whole queue.
        return blit(kept.framebuffer, bound_framebuffer_, Check::Nothing);
    }

    void smooth_edges(const PixelRect& area) override {
        use(*context_);
        const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
        const int x1 = std::min(area.x + area.width, bound_width_);
        const int y1 = std::min(area.y + area.height, bound_height_);
        if (x1 <= x0 || y1 <= y0) return;
        edges_.apply(bound_framebuffer_, bound_width_, bound_height_, x0, y0, x1 - x0, y1 - y0);
        glViewport(0, 0, bound_width_, bound_height_);
    }

    void read_pixels(RenderTarget* source, int x, int y, int width, int height, Color32* out) override {
        if (surface_->context_restorations() != restorations_) start_over();
        use(*context_);
        GLuint framebuffer = source != nullptr ? resources_.target(*source).framebuffer
                                               : (surface_->offscreen() ? screen_.framebuffer() : 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    }

    void finish() override {
        use(*context_);
        glFinish();
    }
    void present() override {
        use(*context_);
        surface_->swap();
        if (surface_->offscreen()) pace_offscreen_frames();
    }

private:
    // Nothing swaps an offscreen screen, so the frame's work goes to the driver here, and
    // the frame before it must be done before the next one is made: the software renderer
    // would otherwise queue frame after frame, each holding its binned triangles (hundreds
    // of megabytes at 60 frames a second), while this frame still overlaps the next one's
    // game logic and draws.
    void pace_offscreen_frames() {
        GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        if (previous_frame_ != nullptr) {
            glClientWaitSync(previous_frame_, 0, GL_TIMEOUT_IGNORED);
            glDeleteSync(previous_frame_);
        }
        previous_frame_ = done;
    }

    // A browser hands the page a fresh drawing buffer after each frame it shows, and clears it
    // on the frame's first clear or draw, but a blit into it does not count: the kept backdrop
    // copied in first would be wiped by the pot's draw after it. A clear of one pixel (which
    // the copy then covers) has that clearing done first; elsewhere it costs next to nothing.
    void touch_window_buffer() {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    enum class Check { Errors, Nothing };

    // Colour and depth (and stencil, where the target has it) of the bound target's size,
    // pixel for pixel; with Check::Errors, false when GL refuses. The bound target stays bound.
    bool blit(GLuint from, GLuint to, Check check) {
        if (check == Check::Errors)
            while (glGetError() != GL_NO_ERROR) {
            }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        GLbitfield mask = GL_COLOR_BUFFER_BIT;
        if (bound_depth_format_ != GL_NONE) mask |= GL_DEPTH_BUFFER_BIT;
        if (bound_depth_format_ == GL_DEPTH24_STENCIL8) mask |= GL_STENCIL_BUFFER_BIT;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glBlitFramebuffer(0, 0, bound_width_, bound_height_, 0, 0, bound_width_, bound_height_, mask, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, bound_framebuffer_);
        return check == Check::Nothing || glGetError() == GL_NO_ERROR;
    }

    // The window's depth format as a blit must match it; a multisampled window cannot be
    // copied pixel for pixel at all.
    GLenum window_depth_format() {
        if (window_depth_known_) return window_depth_format_;
        window_depth_known_ = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint samples = 0, depth = 0, stencil = 0;
        glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
        if (samples > 0)
            window_depth_format_ = kCannotKeep;
        else if (depth == 24)
            window_depth_format_ = stencil == 8 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
        else if (depth == 16 && stencil == 0)
            window_depth_format_ = GL_DEPTH_COMPONENT16;
        else if (depth == 0 && stencil == 0)
            window_depth_format_ = GL_NONE;
        else
            window_depth_format_ = kCannotKeep;
        return window_depth_format_;
    }

    void start() {
        programs_.build();
        edges_.build();
        if (surface_->offscreen()) screen_.make(screen_width_, screen_height_);
        set_initial_state();
        description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) +
                       " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                       surface_->description();
        bind_target(nullptr);
    }

    // The context came back empty (a browser gives a lost WebGL context back so): every GL
    // object is gone, so each is made again. The device's own ones now; the copies of meshes,
    // textures, targets and kept images as they are next drawn, from their assets (a kept
    // image comes back empty, so it is drawn again). The old names are forgotten, never
    // deleted: they mean nothing in the new context.
    void start_over() {
        restorations_ = surface_->context_restorations();
        context_ = std::make_shared<Context>(Context{surface_.get()});
        resources_.start_over(context_, restorations_);
        programs_ = Programs();
        edges_ = EdgeSmoothing();
        screen_.forget();
        ui_vao_ = ui_vbo_ = 0;
        previous_frame_ = nullptr;
        window_depth_known_ = false;
        surface_->make_current();
        set_current(context_.get());
        start();
    }

    // The program, its uniforms, the texture and the fixed-function state of one draw.
    void prepare(const DrawState& state, const PassUniforms& pass, const Matrix4x4& model) {
        use_program(programs_.get(state.program, state.texture != nullptr), state, pass, model);
        if (state.texture != nullptr) {
            GLuint name = resources_.texture(*state.texture);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, name);
        }
        apply_render_state(state);
    }

    // One stream buffer for the UI's triangles, laid out as the meshes' vertices are.
    void make_ui_buffer() {
        glGenVertexArrays(1, &ui_vao_);
        glGenBuffers(1, &ui_vbo_);
        glBindVertexArray(ui_vao_);
        glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
        const GLsizei stride = 12 * sizeof(float);
        const GLint sizes[4] = {3, 3, 2, 4};
        std::size_t offset = 0;
        for (GLuint attribute = 0; attribute < 4; ++attribute) {
            glEnableVertexAttribArray(attribute);
            glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset * sizeof(float)));
            offset += static_cast<std::size_t>(sizes[attribute]);
        }
        glBindVertexArray(0);
    }

    std::unique_ptr<GlSurface> surface_;
    std::shared_ptr<Context> context_;
    Resources resources_;
    Programs programs_;
    int screen_width_;
    int screen_height_;
    ScreenImage screen_;
    EdgeSmoothing edges_;
    GLuint bound_framebuffer_ = 0;
    GLuint ui_vao_ = 0, ui_vbo_ = 0;
    int bound_width_ = 1, bound_height_ = 1;
    // The bound target's depth format (GL_NONE: no depth), or that it cannot be kept.
    static constexpr GLenum kCannotKeep = 0xFFFFFFFFu;
    GLenum bound_depth_format_ = GL_NONE;
    GLenum window_depth_format_ = GL_NONE;
    bool window_depth_known_ = false;
    std::vector<float> ui_scratch_;
    PassUniforms pass_;
    std::string description_;
    GLsync previous_frame_ = nullptr;  // offscreen: the last frame shown, until it is done
    unsigned restorations_;  // the surface's count of its context's returns, as last seen
};

}  // namespace

std::unique_ptr<GraphicsDevice> make_gles_device(std::unique_ptr<GlSurface> surface, int width,
                                                 int height) {
    return std::make_unique<GlesDevice>(std::move(surface), width, height);
}

std::unique_ptr<GraphicsDevice> make_headless_device(int width, int height) {
    std::string error;
    std::unique_ptr<GlSurface> surface = make_headless_surface(error);
    if (!surface) {
        Log::warning("No headless GL context: {}", error);
        return nullptr;
    }
    try {
        return make_gles_device(std::move(surface), width, height);
    } catch (const Error& e) {
        Log::warning("The GL ES device does not start: {}", e.what());
        return nullptr;
    }
}

void use_gles_when_headless() { set_headless_device_maker(&make_headless_device); }

}  // namespace engine
