// The GL ES 3 device: meshes, textures and render targets copied to the GPU on first use
// (and again when they change), one program per shader kind, and an offscreen screen
// image when there is no window.

#include "engine/render/detail/gl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/platform/gl_surface.h"
#include "engine/platform/headless_surface.h"
#include "engine/render/gles_device.h"
#include "engine/render/gles_shaders.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/render/ui_vertex.h"

namespace engine {

namespace {

// The context a device's resources live in. Resources are freed by the device that made
// them, in its context, and only while it lives: a mesh may outlive the device (and its
// context), and another device's context may be current when it goes.
struct Context {
    // Not owned: it points at the surface held by the device that created this context, so it is
    // valid as long as that device is.
    GlSurface* surface;
};

// The context this thread's GL calls go to, as a device last made it current. A device
// switches only when another's is current, so in a frame the check costs nothing.
thread_local const Context* t_current = nullptr;

void use(const Context& context) {
    // Contexts are compared by address. A device that goes away therefore has to clear t_current,
    // or a later Context allocated at the same address would pass for the current one and its
    // surface would not be made current.
    if (t_current == &context) return;
    context.surface->make_current();
    t_current = &context;
}

// One device's copy of a mesh, kept in the mesh's own cache slot. Its destructor locks the weak
// context: if the device has gone the names are simply dropped, otherwise that device's context is
// made current before anything is deleted, since GL names mean something only in the context that
// made them.
struct MeshGpu {
    std::weak_ptr<Context> context;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<GLsizei, std::size_t>> sub_meshes;  // index count, byte offset
    std::size_t vertex_bytes = 0, index_bytes = 0;
    ~MeshGpu() {
        auto owner = context.lock();
        if (!owner) return;
        use(*owner);
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

// One device's copy of a texture, freed under the same rule as MeshGpu. Besides the GL name it
// remembers the filter and wrap last applied, so that texture_gpu can change the sampling without
// uploading the pixels again.
struct TextureGpu {
    std::weak_ptr<Context> context;
    GLuint name = 0;
    // The sampling last set on the texture object: the texture's fields may change without
    // its pixels.
    bool sampling_set = false;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Repeat;
    ~TextureGpu() {
        auto owner = context.lock();
        if (!owner) return;
        use(*owner);
        glDeleteTextures(1, &name);
    }
};

// One device's copy of a render target: a texture for colour and a renderbuffer for depth. The
// depth name stays 0 for a target without depth bits, which glDeleteRenderbuffers ignores.
struct TargetGpu {
    std::weak_ptr<Context> context;
    GLuint framebuffer = 0, color = 0, depth = 0;
    ~TargetGpu() {
        auto owner = context.lock();
        if (!owner) return;
        use(*owner);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }
};

// `defines`: lines such as "#define TEXTURED 1\n" put in front of the source.
GLuint compile(GLenum type, const char* source, const std::string& defines) {
    // GLSL ES takes the #version line only at the very start, so the defines have to come second.
    // The null length array passed to glShaderSource means that each part ends at its terminating
    // zero.
    const char* parts[] = {"#version 300 es\n", defines.c_str(), source};
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Filled with zeros so that the message still ends properly if the driver writes no log; a
        // longer log is cut to fit.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw InvalidOperationError(std::string("A shader does not compile: ") + log);
    }
    return shader;
}

// A linked program with the locations of its uniforms, looked up once by build. A uniform that a
// variant does not use keeps the location -1, and glUniform calls ignore that location, so the
// drawing code can set a value without asking whether this variant reads it.
struct Program {
    GLuint name = 0;
    GLint model = -1, view_projection = -1, normal_matrix = -1, main_tex = -1, color = -1,
          metallic = -1, shininess = -1, highlight_scale = -1, to_light = -1, light_color = -1,
          ambient = -1, camera = -1, grey = -1;

    void build(const char* vertex, const char* fragment, const std::string& defines) {
        GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines);
        GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, defines);
        name = glCreateProgram();
        glAttachShader(name, vs);
        glAttachShader(name, fs);
        glLinkProgram(name);
        // Deleting an attached shader only marks it: GL frees it when the program it is attached
        // to is deleted, so the program name is all that has to be kept.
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
        shininess = at("u_shininess");
        highlight_scale = at("u_highlight_scale");
        to_light = at("u_to_light");
        light_color = at("u_light_color");
        ambient = at("u_ambient");
        camera = at("u_camera");
        grey = at("u_grey");
    }
};

// Draws through one GL context. Construction builds the programs and the fixed state; after that
// bind_target picks the image, set_view stores the camera and light, and draw and draw_ui combine
// them with GPU copies that mesh_gpu, texture_gpu and target_gpu fetch or refresh. The public
// calls that touch GL first go through use, as another device may have been current. Depth
// testing, culling and the winding are set once in start, so a method that changes them must put
// them back.
class GlesDevice final : public GraphicsDevice {
public:
    GlesDevice(std::unique_ptr<GlSurface> surface, int width, int height)
        : surface_(std::move(surface)),
          context_(std::make_shared<Context>(Context{surface_.get()})),
          screen_width_(width),
          screen_height_(height) {
        // The new surface made its context current without the devices knowing.
        surface_->make_current();
        // Set directly instead of through use, because t_current may still name another device's
        // context although the surface has already switched.
        t_current = context_.get();
        try {
            start();
        } catch (...) {
            // The destructor does not run for a constructor that throws, so the pointer to the
            // context about to be freed is cleared here.
            t_current = nullptr;
            throw;
        }
    }

    ~GlesDevice() override {
        // The deletes below act on whichever context is current, so this device's must come first.
        // Names still 0, such as the UI buffer of a device that drew no UI, are ignored.
        use(*context_);
        for (const auto& pair : programs_)
            for (const Program& program : pair)
                glDeleteProgram(program.name);
        free_screen_image();
        glDeleteVertexArrays(1, &ui_vao_);
        glDeleteBuffers(1, &ui_vbo_);
        context_.reset();     // every cached resource's deleter now does nothing
        t_current = nullptr;  // the surface may release its context as it goes
    }

    std::string description() const override { return description_; }
    bool draws() const override { return true; }
    int screen_width() const override {
        // Offscreen, the size is the one last asked for; a window is asked each time, so a resize
        // shows up without a call to set_screen_size.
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
        // Stored before the image is rebuilt, because make_screen_image takes its size from these
        // fields. The viewport and the bound size follow at the next bind_target.
        screen_width_ = width;
        screen_height_ = height;
        free_screen_image();
        make_screen_image();
    }

    // Directs drawing at a target, or at the screen when target is null. The size is kept as well
    // as set as the viewport, because draw_ui builds its pixel projection from it.
    void bind_target(RenderTarget* target) override {
        use(*context_);
        if (target == nullptr) {
            // Framebuffer 0 is the window's own; an offscreen surface uses the image made by
            // make_screen_image instead.
            glBindFramebuffer(GL_FRAMEBUFFER, surface_->offscreen() ? screen_fbo_ : 0);
            bound_width_ = screen_width();
            bound_height_ = screen_height();
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, target_gpu(*target).framebuffer);
            bound_width_ = target->width();
            bound_height_ = target->height();
        }
        glViewport(0, 0, bound_width_, bound_height_);
    }

    // Clears the whole bound image: the colour if one is given, the depth if asked for. With
    // neither, nothing is done.
    void clear(const Color* color, bool depth) override {
        use(*context_);
        GLbitfield mask = 0;
        if (color != nullptr) {
            glClearColor(color->r, color->g, color->b, color->a);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (depth) {
            // glClear obeys the depth mask, and a transparent draw or draw_ui leaves it off;
            // without this line the depth of the last frame would survive the clear.
            glDepthMask(GL_TRUE);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (mask != 0) glClear(mask);
    }

    void set_view(const ViewSetup& view) override {
        view_ = view;
        // The lit shader takes dot products with this direction as they are, so it has to be of
        // unit length.
        view_.to_light = view.to_light.normalized();
        // Multiplied once per view instead of once per draw. The view is applied first and the
        // projection second, as the vertex shader puts this matrix to the left of the world
        // position.
        view_projection_ = view.projection * view.view;
    }

    // Draws one sub-mesh to the bound target with the view last set. The mesh copy is refreshed
    // first, then a program is chosen by shader kind, metalness and texture, its uniforms are
    // filled, and blending is set before the indexed draw. sub_mesh must be a valid index, as it
    // is not checked here.
    void draw(const Mesh& mesh, int sub_mesh, const Material& material,
              const Matrix4x4& model) override {
        use(*context_);
        MeshGpu& gpu = mesh_gpu(mesh);
        const auto& [count, offset] = gpu.sub_meshes[static_cast<std::size_t>(sub_mesh)];
        // Reached for a sub-mesh without triangles, and also when append_drawable left all of them
        // out.
        if (count == 0) return;
        const Shader& shader = material.shader();
        const std::shared_ptr<Texture> texture = material.get_texture("_MainTex");
        const float metallic = shader.kind == ShaderKind::Lit ? material.get_float("_Metallic") : 0.0f;
        // A metalness of exactly 0 takes the plain lit program, anything above it the METAL one.
        // The second index is 1 with a texture, which selects the variant built with TEXTURED.
        const Program& program =
            programs_[shader.kind != ShaderKind::Lit ? kUnlit : metallic > 0.0f ? kLitMetal : kLit]
                     [texture != nullptr ? 1 : 0];
        glUseProgram(program.name);

        glUniformMatrix4fv(program.model, 1, GL_FALSE, &model.m[0][0]);
        glUniformMatrix4fv(program.view_projection, 1, GL_FALSE, &view_projection_.m[0][0]);
        // Normals need the inverse transpose to stay perpendicular to a surface that is scaled
        // unevenly. With a scale of (2, 1, 1) positions stretch by 2 along x while the normal's x
        // is multiplied by 0.5; the shader normalizes the result.
        glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(model.m)));
        glUniformMatrix3fv(program.normal_matrix, 1, GL_FALSE, &normal_matrix[0][0]);
        Color c = material.get_color("_Color");
        glUniform4f(program.color, c.r, c.g, c.b, c.a);
        if (shader.kind == ShaderKind::Lit) {
            glUniform1f(program.metallic, metallic);
            float smoothness =
                std::clamp(material.get_float("_Glossiness") * material.get_float("_GlossMapScale"),
                           0.0f, 1.0f);
            // Maps smoothness 0 to 1 onto exponents 2 to 2048, doubling every tenth: 0.5 gives 2^6
            // = 64.
            float shininess = std::exp2(10.0f * smoothness + 1.0f);
            glUniform1f(program.shininess, shininess);
            // A higher exponent narrows the highlight, so it is made brighter to reflect a similar
            // amount of light in total. An exponent of 2 gives 10 / 8pi, about 0.4; 64 gives 72 /
            // 8pi, about 2.9.
            glUniform1f(program.highlight_scale, (shininess + 8.0f) / (8.0f * mathf::pi));
            glUniform3f(program.to_light, view_.to_light.x, view_.to_light.y, view_.to_light.z);
            glUniform3f(program.light_color, view_.light_color.r, view_.light_color.g,
                        view_.light_color.b);
            glUniform3f(program.ambient, view_.ambient.r, view_.ambient.g, view_.ambient.b);
            glUniform3f(program.camera, view_.camera_position.x, view_.camera_position.y,
                        view_.camera_position.z);
        } else {
            glUniform1i(program.grey, shader.kind == ShaderKind::UiGrey ? 1 : 0);
        }
        if (texture != nullptr) {
            GLuint name = texture_gpu(*texture).name;
            glActiveTexture(GL_TEXTURE0);
            // texture_gpu returns early without binding when the copy is up to date, so the
            // texture has to be bound here in any case.
            glBindTexture(GL_TEXTURE_2D, name);
            glUniform1i(program.main_tex, 0);
        }

        if (shader.transparent) {
            glEnable(GL_BLEND);
            // Colour is mixed by the source alpha, but alpha itself accumulates: 0.5 drawn over
            // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Using the source alpha for both would give 0.5,
            // and the image would grow more see-through where layers overlap.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces are still tested against the depth but do not write it, so they
            // do not hide what is drawn behind them later.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glBindVertexArray(gpu.vao);
        // With an index buffer bound, the pointer argument is read as a byte offset into that
        // buffer, not as an address.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
        glBindVertexArray(0);
    }

    // Draws a list of UI triangles, three vertices each, over the bound target in the order given.
    // Positions are in pixels of that target, so bind_target must have been called for it before.
    void draw_ui(const UiVertex* vertices, std::size_t count, const Material& material,
                 const Texture* texture, Color tint) override {
        if (count == 0) return;
        use(*context_);
        if (ui_vao_ == 0) make_ui_buffer();
        // The unlit program in screen pixels: identity model, an orthographic projection.
        const Program& program = programs_[kUnlit][texture != nullptr ? 1 : 0];
        glUseProgram(program.name);
        const Matrix4x4 identity;
        // Maps 0 to the bound width and 0 to the bound height onto the full viewport. The vertices
        // all have z 0, which lies inside the depth range of -1 to 1.
        Matrix4x4 pixels = Matrix4x4::ortho(0.0f, static_cast<float>(bound_width_), 0.0f,
                                            static_cast<float>(bound_height_), -1.0f, 1.0f);
        glUniformMatrix4fv(program.model, 1, GL_FALSE, &identity.m[0][0]);
        glUniformMatrix4fv(program.view_projection, 1, GL_FALSE, &pixels.m[0][0]);
        Color c = material.get_color("_Color") * tint;
        glUniform4f(program.color, c.r, c.g, c.b, c.a);
        glUniform1i(program.grey, material.shader().kind == ShaderKind::UiGrey ? 1 : 0);
        if (texture != nullptr) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture_gpu(*texture).name);
            glUniform1i(program.main_tex, 0);
        }
        // Twelve floats a vertex, in the order of the mesh shader's attributes: position, normal,
        // uv, colour. The vector only reallocates when a call needs more room than earlier ones
        // did.
        ui_scratch_.resize(count * 12);
        float* out = ui_scratch_.data();
        for (std::size_t i = 0; i < count; ++i, out += 12) {
            const UiVertex& v = vertices[i];
            // The colour bytes become 0 to 1 floats, 255 giving 1.0. The normal is a filler, as
            // the unlit fragment shader does not use it.
            const float item[12] = {v.position.x, v.position.y, 0.0f, 0.0f, 0.0f, -1.0f, v.uv.x, v.uv.y,
                                    v.color.r / 255.0f, v.color.g / 255.0f, v.color.b / 255.0f,
                                    v.color.a / 255.0f};
            std::copy(item, item + 12, out);
        }
        glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
        // Fresh storage on each call lets the driver keep the old data for draws still in flight
        // instead of waiting for them. Two triangles take 6 * 12 floats, 288 bytes. The vertex
        // array refers to the buffer by name, so its layout stays valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_scratch_.size() * sizeof(float)),
                     ui_scratch_.data(), GL_STREAM_DRAW);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);  // mirrored and rotated UI shows either side
        glDepthMask(GL_FALSE);
        glBindVertexArray(ui_vao_);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
        glBindVertexArray(0);
        // draw relies on these two being on and does not set them itself. Blending and the depth
        // mask can stay as they are, because draw sets both and clear turns the mask on.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }

    // Copies a rectangle of a target, or of the screen when source is null, into out, which needs
    // room for width * height pixels of four bytes. GL counts y from the bottom, so the first row
    // written is the lowest one.
    void read_pixels(RenderTarget* source, int x, int y, int width, int height, Color32* out) override {
        use(*context_);
        GLuint framebuffer = source != nullptr ? target_gpu(*source).framebuffer
                                               : (surface_->offscreen() ? screen_fbo_ : 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    }

    void finish() override {
        use(*context_);
        // Waits until the GPU has carried out everything issued so far, unlike the glFlush in
        // present, which only hands the commands over.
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
    // Programs, the screen image and the state every draw assumes.
    void start() {
        // The bool doubles as the second index of programs_: false is 0, without a texture, and
        // true is 1.
        for (bool textured : {false, true}) {
            const std::string texture = textured ? "#define TEXTURED 1\n" : "";
            programs_[kLit][textured].build(gles::kMeshVertex, gles::kLitFragment, texture);
            programs_[kLitMetal][textured].build(gles::kMeshVertex, gles::kLitFragment,
                                                 texture + "#define METAL 1\n");
            programs_[kUnlit][textured].build(gles::kMeshVertex, gles::kUnlitFragment, texture);
        }
        if (surface_->offscreen()) make_screen_image();
        // Rows of pixels are tightly packed in memory, for reading back as well as for uploading.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);  // a later slot drawn on the same surface lies over it
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // triangles are wound clockwise as seen from their front
        description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) +
                       " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                       surface_->description();
        // Comes last so that the screen is bound, with its viewport and size recorded, before the
        // first caller draws.
        bind_target(nullptr);
    }

    // One stream buffer for the UI's triangles, laid out as the meshes' vertices are.
    void make_ui_buffer() {
        glGenVertexArrays(1, &ui_vao_);
        glGenBuffers(1, &ui_vbo_);
        glBindVertexArray(ui_vao_);
        glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
        const GLsizei stride = 12 * sizeof(float);
        // Floats per attribute, in the order of the locations declared in kMeshVertex. Summed up
        // they give offsets of 0, 3, 6 and 8 floats, or 0, 12, 24 and 32 bytes in a 48 byte
        // vertex.
        const GLint sizes[4] = {3, 3, 2, 4};
        std::size_t offset = 0;
        for (GLuint attribute = 0; attribute < 4; ++attribute) {
            glEnableVertexAttribArray(attribute);
            // Records the buffer bound to GL_ARRAY_BUFFER at this moment in the vertex array,
            // which is why ui_vbo_ is bound before the loop.
            glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset * sizeof(float)));
            offset += static_cast<std::size_t>(sizes[attribute]);
        }
        glBindVertexArray(0);
    }

    // Allocates the offscreen screen at the stored size and leaves its framebuffer bound.
    // Renderbuffers suffice, since this image is drawn to and read back but not sampled. Call
    // free_screen_image first when one exists, or its names would be overwritten and lost.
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
        // Zeroed so that another call finds nothing to delete.
        screen_fbo_ = screen_color_ = screen_depth_ = 0;
    }

    // Finds this device's copy in an asset's cache slot, or puts an empty one there. The slot
    // holds a single copy, so an asset drawn by two devices in turn is uploaded again at each
    // change of device. The slot owns the copy; callers get a plain pointer and fill in the GL
    // objects themselves.
    template <class Gpu>
    Gpu* cached(GpuCache& cache) {
        if (cache.device_id == id() && cache.data) return static_cast<Gpu*>(cache.data.get());
        auto gpu = std::make_shared<Gpu>();
        gpu->context = context_;
        cache.data = gpu;  // another live device's copy goes, in its own context
        // Has to follow the assignment above: destroying another device's copy may have made that
        // device's context current, and the caller goes on to create objects in this one.
        use(*context_);
        cache.device_id = id();
        // The version of the replaced copy says nothing about the new, empty one; reset, it no
        // longer matches the asset's version and the caller uploads.
        cache.version = 0;
        return gpu.get();
    }

    // Brings the mesh's copy up to date and returns it. An unchanged version returns at once;
    // otherwise the vertices and indices are rebuilt in the scratch vectors and uploaded whole.
    MeshGpu& mesh_gpu(const Mesh& mesh) {
        GpuCache& cache = mesh.gpu_cache();
        MeshGpu& gpu = *cached<MeshGpu>(cache);
        if (cache.version == mesh.version()) return gpu;
        // Done once per copy. The vertex array remembers the buffers by name, so later uploads can
        // replace their storage without setting up the attributes again.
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
            // Each attribute is checked on its own, so an array shorter than the positions is
            // padded from where it ends: normals point up, uvs take a default Vector2 and colours
            // are white.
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
            // Where this sub-mesh begins in the shared index buffer. If the first one adds 6
            // indices, the second starts at 6, stored as a byte offset of 24.
            std::size_t start = index_scratch_.size();
            append_drawable(triangles, static_cast<std::uint32_t>(v.size()));
            gpu.sub_meshes.emplace_back(static_cast<GLsizei>(index_scratch_.size() - start),
                                        start * sizeof(std::uint32_t));
        }
        std::size_t vertex_bytes = vertex_scratch_.size() * sizeof(float);
        std::size_t index_bytes = index_scratch_.size() * sizeof(std::uint32_t);
        // The index buffer binding is part of the bound vertex array. With none of the meshes'
        // arrays bound, binding gpu.ibo below cannot replace the index buffer of another mesh.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        // A mesh that changes but keeps its size, as an animated one does, reuses its storage; a
        // new size needs a new allocation.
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
        // Recorded only after both uploads, so that the early return above vouches for finished
        // data.
        cache.version = mesh.version();
        return gpu;
    }

    // Triangles left reaching past vertices that shrank are not drawn: the GPU would read
    // outside the vertex buffer.
    void append_drawable(const std::vector<std::uint32_t>& triangles, std::uint32_t vertex_count) {
        // Also keeps max_element below from returning the end iterator, which must not be
        // dereferenced.
        if (triangles.empty()) return;
        // The usual case: if the largest index is in range they all are, and the list is copied in
        // one go.
        if (*std::max_element(triangles.begin(), triangles.end()) < vertex_count) {
            index_scratch_.insert(index_scratch_.end(), triangles.begin(), triangles.end());
            return;
        }
        // Keeps the triangles whose three corners all exist. With 4 vertices, the list 0 1 2, 2 3
        // 4 keeps only the first triangle, as index 4 is out of range. One or two indices left
        // over at the end are dropped.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            if (triangles[i] < vertex_count && triangles[i + 1] < vertex_count &&
                triangles[i + 2] < vertex_count)
                index_scratch_.insert(index_scratch_.end(), &triangles[i], &triangles[i] + 3);
        }
    }

    // Brings a texture's pixels and sampling up to date, each only when it has changed: the pixels
    // by version, the sampling by comparing fields.
    TextureGpu& texture_gpu(const Texture& texture) {
        GpuCache& cache = texture.gpu_cache();
        TextureGpu& gpu = *cached<TextureGpu>(cache);
        bool upload = cache.version != texture.version();
        // sampling_set matters for a new copy: its remembered Bilinear and Repeat may equal the
        // texture's, yet GL's own default minifying filter expects mipmaps and still has to be
        // replaced.
        bool sample = !gpu.sampling_set || gpu.filter != texture.filter || gpu.wrap != texture.wrap;
        if (!upload && !sample) return gpu;
        if (gpu.name == 0) glGenTextures(1, &gpu.name);
        glBindTexture(GL_TEXTURE_2D, gpu.name);
        if (upload) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture.pixels().data());
            // The smaller levels are computed from the level just uploaded, so this must follow
            // each upload of the pixels.
            if (texture.has_mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
            cache.version = texture.version();
        }
        if (sample) {
            bool bilinear = texture.filter == FilterMode::Bilinear;
            // A mipmap filter on a texture without mipmaps would make it incomplete, and it would
            // sample as black; hence the separate choices.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            texture.has_mipmaps()
                                ? (bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                : (bilinear ? GL_LINEAR : GL_NEAREST));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                            bilinear ? GL_LINEAR : GL_NEAREST);
            GLint wrap = texture.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            gpu.sampling_set = true;
            gpu.filter = texture.filter;
            gpu.wrap = texture.wrap;
        }
        return gpu;
    }

    // Builds a target's framebuffer on first use. A name other than 0 marks it as built, and no
    // version is compared, so a later change of the target's size would not be picked up here.
    TargetGpu& target_gpu(const RenderTarget& target) {
        GpuCache& cache = target.gpu_cache();
        TargetGpu& gpu = *cached<TargetGpu>(cache);
        if (gpu.framebuffer != 0) return gpu;
        glGenFramebuffers(1, &gpu.framebuffer);
        glGenTextures(1, &gpu.color);
        glBindTexture(GL_TEXTURE_2D, gpu.color);
        // Null pixels reserve storage without filling it: the contents are undefined until the
        // target is cleared or drawn over.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        // The texture has one level only, so the default minifying filter, which uses mipmaps,
        // would leave it incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color, 0);
        // 16 bits are taken as asked, any other positive number gives 24. Without a depth
        // attachment the depth test passes for every pixel, so later draws cover earlier ones.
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

    // Declared before context_, whose initializer takes the pointer from it; members are
    // initialized in this order.
    std::unique_ptr<GlSurface> surface_;
    std::shared_ptr<Context> context_;
    int screen_width_;
    int screen_height_;
    GLuint screen_fbo_ = 0, screen_color_ = 0, screen_depth_ = 0;
    GLuint ui_vao_ = 0, ui_vbo_ = 0;
    // Size in pixels of whatever bind_target bound last.
    int bound_width_ = 1, bound_height_ = 1;
    std::vector<float> ui_scratch_;
    // [lit, lit metal, unlit][without, with a texture]: the software renderer runs both sides
    // of a branch, so metals' extra work gets a program of its own.
    enum { kLit, kLitMetal, kUnlit };
    Program programs_[3][2];
    ViewSetup view_;
    Matrix4x4 view_projection_;
    std::string description_;
    // Kept between uploads so that a mesh changing each frame does not allocate again; the
    // contents matter only within one mesh_gpu call.
    std::vector<float> vertex_scratch_;
    std::vector<std::uint32_t> index_scratch_;
};

}  // namespace

// Takes over the surface. Width and height count only when it is offscreen, and a failure to start
// is thrown to the caller.
std::unique_ptr<GraphicsDevice> make_gles_device(std::unique_ptr<GlSurface> surface, int width,
                                                 int height) {
    return std::make_unique<GlesDevice>(std::move(surface), width, height);
}

// Makes a device without a window, or returns null after logging a warning, whether the context
// cannot be had or the device fails to start with an Error. Callers have to check for null.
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
