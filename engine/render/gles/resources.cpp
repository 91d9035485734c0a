/*
 * Uploads meshes, textures, render targets and kept images to GL when first asked for, and hands
 * back the cached GL objects afterwards. Each engine object carries its own cache slot: cached()
 * finds or replaces what the slot holds, then the calling method compares versions, sampling or
 * sizes to decide what must be sent or built again. start_over sets the context and the id that
 * slots are checked against, so it has to run before any lookup. The GPU structs delete their GL
 * names when destroyed, provided their context still lives.
 */
#include "engine/render/gles/resources.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/render/graphics_device.h"
#include "engine/render/mesh.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine::gles {

MeshGpu::~MeshGpu() {
    auto owner = context.lock();
    // The weak pointer lets a mesh outlive the device: once the context is gone its GL objects
    // went with it, and there is nothing left to delete. Otherwise the owning context comes first,
    // because GL names mean something only in their own context.
    if (!owner) return;
    use(*owner);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
}

// A texture's GL object with the sampling it was last given. Resources::texture compares these
// fields with the texture's own, so a changed filter or wrap costs a few parameter calls and no
// pixel upload.
struct TextureGpu {
    std::weak_ptr<Context> context;
    GLuint name = 0;
    // The sampling last set on the texture object: the texture's fields may change without
    // its pixels.
    bool sampling_set = false;
    // These two count only once sampling_set is true; until then the parameters are set whatever
    // the values here.
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Repeat;
    ~TextureGpu() {
        auto owner = context.lock();
        if (!owner) return;
        use(*owner);
        glDeleteTextures(1, &name);
    }
};

TargetGpu::~TargetGpu() {
    auto owner = context.lock();
    if (!owner) return;
    use(*owner);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &color);
    // Stays 0 for a target without depth, and GL ignores deleting name 0.
    glDeleteRenderbuffers(1, &depth);
}

KeptGpu::~KeptGpu() {
    auto owner = context.lock();
    if (!owner) return;
    use(*owner);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

// Returns the slot's GPU struct, or puts a fresh, empty one in its place when the slot is empty or
// was filled under another id. The cast is unchecked, so one slot must always be used with the
// same Gpu type. On a hit the context is not switched: it must already be current.
template <class Gpu>
Gpu* Resources::cached(GpuCache& cache) {
    if (cache.device_id == cache_id_ && cache.data) return static_cast<Gpu*>(cache.data.get());
    auto gpu = std::make_shared<Gpu>();
    gpu->context = context_;
    cache.data = gpu;  // another live device's copy goes, in its own context
    // Must follow the assignment above, since destroying the old copy may have switched to another
    // context.
    use(*context_);
    cache.device_id = cache_id_;
    // Stops the replaced copy's version from passing for an upload into the new objects.
    cache.version = 0;
    return gpu.get();
}

void Resources::start_over(std::shared_ptr<Context> context, unsigned restorations) {
    context_ = std::move(context);
    // The restoration count sits above bit 40, so each restart gives a new id and older slots no
    // longer match. Device 3 after one restoration becomes 3 + 2^40. The cast comes before the
    // shift because a 32-bit value cannot be shifted that far; device ids must stay below 2^40 to
    // keep the two parts apart.
    cache_id_ = device_id_ | (static_cast<std::uint64_t>(restorations) << 40);
}

MeshGpu& Resources::mesh(const Mesh& mesh) {
    GpuCache& cache = mesh.gpu_cache();
    MeshGpu& gpu = *cached<MeshGpu>(cache);
    if (cache.version == mesh.version()) return gpu;
    // Done once per mesh: the vertex array remembers the buffer names and the layout, so later
    // uploads only refill the buffers.
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        // Twelve floats make 48 bytes a vertex, with the normal at byte 12, uv at 24 and colour at
        // 32. The fill loop below must keep the same order.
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
    std::size_t vertex_bytes = vertex_scratch_.size() * sizeof(float);
    // The index buffer binding is part of the bound vertex array, so with none bound
    // upload_indices cannot change another mesh's.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    // An unchanged size reuses the buffer's storage; four vertices are 192 bytes each time,
    // however they move.
    if (vertex_bytes == gpu.vertex_bytes) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertex_bytes), vertex_scratch_.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_bytes), vertex_scratch_.data(), GL_DYNAMIC_DRAW);
        gpu.vertex_bytes = vertex_bytes;
    }
    // The vertex count matters as well as the triangles, because it decides which triangles
    // append_drawable lets through. A mesh whose vertices only move skips this.
    if (gpu.triangles_version != mesh.triangles_version() || gpu.indexed_vertices != v.size()) upload_indices(mesh, gpu);
    cache.version = mesh.version();
    return gpu;
}

void Resources::upload_indices(const Mesh& mesh, MeshGpu& gpu) {
    const auto vertex_count = static_cast<std::uint32_t>(mesh.vertex_count());
    index_scratch_.clear();
    gpu.sub_meshes.clear();
    for (int s = 0; s < mesh.sub_mesh_count(); ++s) {
        const auto& triangles = mesh.triangles(s);
        std::size_t start = index_scratch_.size();
        append_drawable(triangles, vertex_count);
        // Index count and byte offset of each sub-mesh in the shared buffer: 6 indices followed by
        // 3 give (6, 0) and (3, 24). An empty sub-mesh still gets an entry, so positions match the
        // mesh's numbering.
        gpu.sub_meshes.emplace_back(static_cast<GLsizei>(index_scratch_.size() - start),
                                    start * sizeof(std::uint32_t));
    }
    std::size_t index_bytes = index_scratch_.size() * sizeof(std::uint32_t);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    if (index_bytes == gpu.index_bytes) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(index_bytes), index_scratch_.data());
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_bytes), index_scratch_.data(), GL_STATIC_DRAW);
        gpu.index_bytes = index_bytes;
    }
    gpu.triangles_version = mesh.triangles_version();
    gpu.indexed_vertices = vertex_count;
}

// Triangles left reaching past vertices that shrank are not drawn: the GPU would read
// outside the vertex buffer.
void Resources::append_drawable(const std::vector<std::uint32_t>& triangles,
                                std::uint32_t vertex_count) {
    // max_element gives the end iterator for an empty list, which must not be dereferenced.
    if (triangles.empty()) return;
    if (*std::max_element(triangles.begin(), triangles.end()) < vertex_count) {
        index_scratch_.insert(index_scratch_.end(), triangles.begin(), triangles.end());
        return;
    }
    // With 4 vertices, the indices 0 1 2, 2 3 4 keep only the first triangle. Whole triangles are
    // dropped, so the rest stay in step; a trailing incomplete one goes too.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (triangles[i] < vertex_count && triangles[i + 1] < vertex_count &&
            triangles[i + 2] < vertex_count)
            index_scratch_.insert(index_scratch_.end(), &triangles[i], &triangles[i] + 3);
    }
}

GLuint Resources::texture(const Texture& texture) {
    GpuCache& cache = texture.gpu_cache();
    TextureGpu& gpu = *cached<TextureGpu>(cache);
    bool upload = cache.version != texture.version();
    bool sample = !gpu.sampling_set || gpu.filter != texture.filter || gpu.wrap != texture.wrap;
    // Nothing is bound on this path, so a caller must bind the returned name itself.
    if (!upload && !sample) return gpu.name;
    if (gpu.name == 0) glGenTextures(1, &gpu.name);
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    if (upload) {
        if (texture.pixels_released())
            throw InvalidOperationError("A texture whose pixels were let go cannot be uploaded again.");
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.pixels().data());
        // glTexImage2D replaced only the base level, so the smaller ones are made anew after every
        // upload.
        if (texture.has_mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
        cache.version = texture.version();
        if (!keep_pixels_) texture.uploaded();
    }
    if (sample) {
        bool bilinear = texture.filter == FilterMode::Bilinear;
        // A mipmap filter on a texture without mipmaps would leave it incomplete, and it would
        // sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        texture.has_mipmaps()
                            ? (bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                            : (bilinear ? GL_LINEAR : GL_NEAREST));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
        GLint wrap = texture.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gpu.sampling_set = true;
        gpu.filter = texture.filter;
        gpu.wrap = texture.wrap;
    }
    return gpu.name;
}

TargetGpu& Resources::target(const RenderTarget& target) {
    GpuCache& cache = target.gpu_cache();
    TargetGpu& gpu = *cached<TargetGpu>(cache);
    // Size and depth are taken from the target at the first call only. Building leaves the new
    // framebuffer bound while this return binds nothing, so callers cannot count on either.
    if (gpu.framebuffer != 0) return gpu;
    glGenFramebuffers(1, &gpu.framebuffer);
    glGenTextures(1, &gpu.color);
    glBindTexture(GL_TEXTURE_2D, gpu.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps, which this texture has none of.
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

// Returns an offscreen image of exactly this size and depth format, rebuilding it when any of them
// differs. It is made of renderbuffers, which can be drawn to and blitted but not sampled.
KeptGpu& Resources::kept(const KeptImage& image, int width, int height, GLenum depth_format) {
    KeptGpu& gpu = *cached<KeptGpu>(image.gpu);
    if (gpu.framebuffer != 0 && gpu.width == width && gpu.height == height && gpu.depth_format == depth_format)
        return gpu;
    // On a first call these names are still 0, which GL ignores.
    glDeleteFramebuffers(1, &gpu.framebuffer);
    glDeleteRenderbuffers(1, &gpu.color);
    glDeleteRenderbuffers(1, &gpu.depth);
    gpu.framebuffer = gpu.color = gpu.depth = 0;
    // The new storage holds nothing of the old picture.
    gpu.filled = false;
    gpu.width = width;
    gpu.height = height;
    gpu.depth_format = depth_format;
    glGenFramebuffers(1, &gpu.framebuffer);
    glGenRenderbuffers(1, &gpu.color);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gpu.color);
    if (depth_format != GL_NONE) {
        glGenRenderbuffers(1, &gpu.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depth_format, width, height);
        // A packed depth and stencil format has to be attached at the combined point; GL_NONE
        // skips the depth buffer altogether.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                  depth_format == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, gpu.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw InvalidOperationError("A kept image's framebuffer is not complete.");
    return gpu;
}

}  // namespace engine::gles
