// The GL ES 3 device: applies the draw states it is handed with its programs and its GPU
// copies of meshes, textures and render targets, into a render target or the screen (an
// offscreen screen image when there is no window).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/platform/headless_surface.h"
#include "engine/render/gles/context.h"
#include "engine/render/gles/gl.h"
#include "engine/render/gles/gles_device.h"
#include "engine/render/gles/programs.h"
#include "engine/render/gles/render_state.h"
#include "engine/render/gles/resources.h"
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
          resources_(id(), context_),
          screen_width_(width),
          screen_height_(height) {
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
        programs_.release();
        free_screen_image();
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
        free_screen_image();
        make_screen_image();
    }

    void bind_target(RenderTarget* target) override {
        use(*context_);
        if (target == nullptr) {
            glBindFramebuffer(GL_FRAMEBUFFER, surface_->offscreen() ? screen_fbo_ : 0);
            bound_width_ = screen_width();
            bound_height_ = screen_height();
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, resources_.target(*target).framebuffer);
            bound_width_ = target->width();
            bound_height_ = target->height();
        }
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

    void read_pixels(RenderTarget* source, int x, int y, int width, int height, Color32* out) override {
        use(*context_);
        GLuint framebuffer = source != nullptr ? resources_.target(*source).framebuffer
                                               : (surface_->offscreen() ? screen_fbo_ : 0);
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
        // Nothing swaps an offscreen screen, so hand the frame's work to the driver here:
        // the software renderer otherwise keeps queueing every frame's commands.
        if (surface_->offscreen()) glFlush();
    }

private:
    void start() {
        programs_.build();
        if (surface_->offscreen()) make_screen_image();
        set_initial_state();
        description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) +
                       " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                       surface_->description();
        bind_target(nullptr);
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

    void make_screen_image() {
        glGenFramebuffers(1, &screen_fbo_);
        glGenRenderbuffers(1, &screen_color_);
        glGenRenderbuffers(1, &screen_depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, screen_color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, screen_width_, screen_height_);
        glBindRenderbuffer(GL_RENDERBUFFER, screen_depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, screen_width_, screen_height_);
        glBindFramebuffer(GL_FRAMEBUFFER, screen_fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screen_color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screen_depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw InvalidOperationError("The offscreen screen image is not complete.");
    }

    void free_screen_image() {
        glDeleteFramebuffers(1, &screen_fbo_);
        glDeleteRenderbuffers(1, &screen_color_);
        glDeleteRenderbuffers(1, &screen_depth_);
        screen_fbo_ = screen_color_ = screen_depth_ = 0;
    }

    std::unique_ptr<GlSurface> surface_;
    std::shared_ptr<Context> context_;
    Resources resources_;
    Programs programs_;
    int screen_width_;
    int screen_height_;
    GLuint screen_fbo_ = 0, screen_color_ = 0, screen_depth_ = 0;
    GLuint ui_vao_ = 0, ui_vbo_ = 0;
    int bound_width_ = 1, bound_height_ = 1;
    std::vector<float> ui_scratch_;
    PassUniforms pass_;
    std::string description_;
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

}  // namespace engine
