// The GL ES 3 device: meshes, textures and render targets copied to the GPU on first use
// (and again when they change), one program per shader kind, and an offscreen screen
// image when there is no window.

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/platform/gl_surface.h"
#include "engine/platform/headless_surface.h"
#include "engine/render/gles_device.h"
#include "engine/render/gles_shaders.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Resources are freed by the device that made them, and only while it lives: a mesh may
// outlive the device (and its context).
using Alive = std::shared_ptr<bool>;

struct MeshGpu {
    std::weak_ptr<bool> alive;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<GLsizei, std::size_t>> sub_meshes;  // index count, byte offset
    std::size_t vertex_bytes = 0, index_bytes = 0;
    ~MeshGpu() {
        if (alive.expired()) return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

struct TextureGpu {
    std::weak_ptr<bool> alive;
    GLuint name = 0;
    ~TextureGpu() {
        if (!alive.expired()) glDeleteTextures(1, &name);
    }
};

struct TargetGpu {
    std::weak_ptr<bool> alive;
    GLuint framebuffer = 0, color = 0, depth = 0;
    ~TargetGpu() {
        if (alive.expired()) return;
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }
};

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw InvalidOperationError(std::string("A shader does not compile: ") + log);
    }
    return shader;
}

struct Program {
    GLuint name = 0;
    GLint model = -1, view_projection = -1, normal_matrix = -1, main_tex = -1, color = -1,
          metallic = -1, smoothness = -1, to_light = -1, light_color = -1, ambient = -1,
          camera = -1, grey = -1;

    void build(const char* vertex, const char* fragment) {
        GLuint vs = compile(GL_VERTEX_SHADER, vertex);
        GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
        name = glCreateProgram();
        glAttachShader(name, vs);
        glAttachShader(name, fs);
        glLinkProgram(name);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(name, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(name, sizeof log, nullptr, log);
            throw InvalidOperationError(std::string("A shader program does not link: ") + log);
        }
        auto at = [&](const char* uniform) { return glGetUniformLocation(name, uniform); };
        model = at("u_model");
        view_projection = at("u_view_projection");
        normal_matrix = at("u_normal_matrix");
        main_tex = at("u_main_tex");
        color = at("u_color");
        metallic = at("u_metallic");
        smoothness = at("u_smoothness");
        to_light = at("u_to_light");
        light_color = at("u_light_color");
        ambient = at("u_ambient");
        camera = at("u_camera");
        grey = at("u_grey");
    }
};

class GlesDevice final : public GraphicsDevice {
public:
    GlesDevice(std::unique_ptr<GlSurface> surface, int width, int height)
        : surface_(std::move(surface)), screen_width_(width), screen_height_(height) {
        surface_->make_current();
        lit_.build(gles::kMeshVertex, gles::kLitFragment);
        unlit_.build(gles::kMeshVertex, gles::kUnlitFragment);
        const GLubyte white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        if (surface_->offscreen()) make_screen_image();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);  // a later slot drawn on the same surface lies over it
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // triangles are wound clockwise as seen from their front
        description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                       surface_->description();
        bind_target(nullptr);
    }

    ~GlesDevice() override {
        surface_->make_current();
        glDeleteProgram(lit_.name);
        glDeleteProgram(unlit_.name);
        glDeleteTextures(1, &white_);
        free_screen_image();
        *alive_ = false;
        alive_.reset();  // every cached resource's deleter now does nothing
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
        screen_width_ = width;
        screen_height_ = height;
        free_screen_image();
        make_screen_image();
    }

    void bind_target(RenderTarget* target) override {
        if (target == nullptr) {
            glBindFramebuffer(GL_FRAMEBUFFER, surface_->offscreen() ? screen_fbo_ : 0);
            glViewport(0, 0, screen_width(), screen_height());
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, target_gpu(*target).framebuffer);
            glViewport(0, 0, target->width(), target->height());
        }
    }

    void clear(const Color* color, bool depth) override {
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
        view_ = view;
        view_projection_ = view.projection * view.view;
    }

    void draw(const Mesh& mesh, int sub_mesh, const Material& material,
              const Matrix4x4& model) override {
        MeshGpu& gpu = mesh_gpu(mesh);
        const auto& [count, offset] = gpu.sub_meshes[static_cast<std::size_t>(sub_mesh)];
        if (count == 0) return;
        const Shader& shader = material.shader();
        const Program& program = shader.kind == ShaderKind::Lit ? lit_ : unlit_;
        glUseProgram(program.name);

        glUniformMatrix4fv(program.model, 1, GL_FALSE, &model.m[0][0]);
        glUniformMatrix4fv(program.view_projection, 1, GL_FALSE, &view_projection_.m[0][0]);
        glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(model.m)));
        glUniformMatrix3fv(program.normal_matrix, 1, GL_FALSE, &normal_matrix[0][0]);
        Color c = material.get_color("_Color");
        glUniform4f(program.color, c.r, c.g, c.b, c.a);
        if (shader.kind == ShaderKind::Lit) {
            glUniform1f(program.metallic, material.get_float("_Metallic"));
            glUniform1f(program.smoothness,
                        std::clamp(material.get_float("_Glossiness") * material.get_float("_GlossMapScale"),
                                   0.0f, 1.0f));
            glUniform3f(program.to_light, view_.to_light.x, view_.to_light.y, view_.to_light.z);
            glUniform3f(program.light_color, view_.light_color.r, view_.light_color.g,
                        view_.light_color.b);
            glUniform3f(program.ambient, view_.ambient.r, view_.ambient.g, view_.ambient.b);
            glUniform3f(program.camera, view_.camera_position.x, view_.camera_position.y,
                        view_.camera_position.z);
        } else {
            glUniform1i(program.grey, shader.kind == ShaderKind::UiGrey ? 1 : 0);
        }
        glActiveTexture(GL_TEXTURE0);
        const std::shared_ptr<Texture> texture = material.get_texture("_MainTex");
        glBindTexture(GL_TEXTURE_2D, texture ? texture_gpu(*texture).name : white_);
        glUniform1i(program.main_tex, 0);

        if (shader.transparent) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
        glBindVertexArray(0);
    }

    void read_pixels(RenderTarget* source, int x, int y, int width, int height, Color32* out) override {
        GLuint framebuffer = source != nullptr ? target_gpu(*source).framebuffer
                                               : (surface_->offscreen() ? screen_fbo_ : 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    }

    void finish() override { glFinish(); }
    void present() override { surface_->swap(); }

private:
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

    template <class Gpu>
    Gpu* cached(GpuCache& cache) {
        if (cache.device_id == id() && cache.data) return static_cast<Gpu*>(cache.data.get());
        auto gpu = std::make_shared<Gpu>();
        gpu->alive = alive_;
        cache.data = gpu;
        cache.device_id = id();
        cache.version = 0;
        return gpu.get();
    }

    MeshGpu& mesh_gpu(const Mesh& mesh) {
        GpuCache& cache = mesh.gpu_cache();
        MeshGpu& gpu = *cached<MeshGpu>(cache);
        if (cache.version == mesh.version()) return gpu;
        if (gpu.vao == 0) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
            const GLsizei stride = 12 * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
            glBindVertexArray(0);
        }
        // Interleaved: position, normal, uv, colour; what the mesh lacks takes a plain value.
        const auto& v = mesh.vertices();
        const auto& n = mesh.normals();
        const auto& uv = mesh.uv();
        const auto& colors = mesh.colors();
        vertex_scratch_.resize(v.size() * 12);
        float* out = vertex_scratch_.data();
        for (std::size_t i = 0; i < v.size(); ++i, out += 12) {
            Vector3 normal = i < n.size() ? n[i] : Vector3(0, 1, 0);
            Vector2 t = i < uv.size() ? uv[i] : Vector2();
            Color c = i < colors.size() ? colors[i] : Color::white();
            const float item[12] = {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y,
                                    c.r,    c.g,    c.b,    c.a};
            std::copy(item, item + 12, out);
        }
        index_scratch_.clear();
        gpu.sub_meshes.clear();
        for (int s = 0; s < mesh.sub_mesh_count(); ++s) {
            const auto& triangles = mesh.triangles(s);
            gpu.sub_meshes.emplace_back(static_cast<GLsizei>(triangles.size()),
                                        index_scratch_.size() * sizeof(std::uint32_t));
            index_scratch_.insert(index_scratch_.end(), triangles.begin(), triangles.end());
        }
        std::size_t vertex_bytes = vertex_scratch_.size() * sizeof(float);
        std::size_t index_bytes = index_scratch_.size() * sizeof(std::uint32_t);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        if (vertex_bytes == gpu.vertex_bytes) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertex_bytes), vertex_scratch_.data());
        } else {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_bytes), vertex_scratch_.data(), GL_DYNAMIC_DRAW);
            gpu.vertex_bytes = vertex_bytes;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        if (index_bytes == gpu.index_bytes) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(index_bytes), index_scratch_.data());
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_bytes), index_scratch_.data(), GL_STATIC_DRAW);
            gpu.index_bytes = index_bytes;
        }
        cache.version = mesh.version();
        return gpu;
    }

    TextureGpu& texture_gpu(const Texture& texture) {
        GpuCache& cache = texture.gpu_cache();
        TextureGpu& gpu = *cached<TextureGpu>(cache);
        if (cache.version == texture.version()) return gpu;
        if (gpu.name == 0) glGenTextures(1, &gpu.name);
        glBindTexture(GL_TEXTURE_2D, gpu.name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.pixels().data());
        bool bilinear = texture.filter == FilterMode::Bilinear;
        if (texture.has_mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        texture.has_mipmaps() ? (bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                              : (bilinear ? GL_LINEAR : GL_NEAREST));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
        GLint wrap = texture.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        cache.version = texture.version();
        return gpu;
    }

    TargetGpu& target_gpu(const RenderTarget& target) {
        GpuCache& cache = target.gpu_cache();
        TargetGpu& gpu = *cached<TargetGpu>(cache);
        if (gpu.framebuffer != 0) return gpu;
        glGenFramebuffers(1, &gpu.framebuffer);
        glGenTextures(1, &gpu.color);
        glBindTexture(GL_TEXTURE_2D, gpu.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color, 0);
        if (target.depth_bits() > 0) {
            glGenRenderbuffers(1, &gpu.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
            glRenderbufferStorage(GL_RENDERBUFFER,
                                  target.depth_bits() == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                                  target.width(), target.height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw InvalidOperationError("A render target's framebuffer is not complete.");
        return gpu;
    }

    std::unique_ptr<GlSurface> surface_;
    Alive alive_ = std::make_shared<bool>(true);
    int screen_width_;
    int screen_height_;
    GLuint screen_fbo_ = 0, screen_color_ = 0, screen_depth_ = 0;
    GLuint white_ = 0;
    Program lit_, unlit_;
    ViewSetup view_;
    Matrix4x4 view_projection_;
    std::string description_;
    std::vector<float> vertex_scratch_;
    std::vector<std::uint32_t> index_scratch_;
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
