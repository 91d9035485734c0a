#pragma once

// The GPU copies of meshes, textures and render targets: made when first drawn, made again
// when their asset's version changes, freed with the asset in the context of the device
// that made them (or never touched again once that device is gone).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/gles/context.h"
#include "engine/render/gles/gl.h"
#include "engine/render/gpu_cache.h"

namespace engine {
struct KeptImage;
class Mesh;
class RenderTarget;
class Texture;
}  // namespace engine

namespace engine::gles {

struct MeshGpu {
    std::weak_ptr<Context> context;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<GLsizei, std::size_t>> sub_meshes;  // index count, byte offset
    std::size_t vertex_bytes = 0, index_bytes = 0;
    // What the index buffer was made from: the mesh's triangles and, as triangles past the
    // vertices are left out, its vertex count.
    std::uint64_t triangles_version = 0;
    std::size_t indexed_vertices = 0;
    ~MeshGpu();
};

struct TextureGpu;
struct TargetGpu {
    std::weak_ptr<Context> context;
    GLuint framebuffer = 0, color = 0, depth = 0;
    ~TargetGpu();
};

// A kept image: colour and depth renderbuffers in the formats of the target it copies.
struct KeptGpu {
    std::weak_ptr<Context> context;
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    GLenum depth_format = 0;
    bool filled = false;  // holds a copy
    ~KeptGpu();
};

// One device's copies. Each call makes the device's context current when it must touch GL.
class Resources {
public:
    // `keep_pixels`: where the context may be lost, a texture keeps its pixels even when it
    // would let them go once uploaded, so that it can be uploaded again.
    Resources(std::uint64_t device_id, std::shared_ptr<Context> context, bool keep_pixels)
        : device_id_(device_id), cache_id_(device_id), context_(std::move(context)), keep_pixels_(keep_pixels) {}

    // The context came back empty: every copy made so far names GL objects that are gone.
    // They are all made again as they are next asked for, in `context` (the old context's
    // copies never call GL again), under an id no copy has.
    void start_over(std::shared_ptr<Context> context, unsigned restorations);

    MeshGpu& mesh(const Mesh& mesh);
    // The texture object, its pixels and sampling brought up to date.
    GLuint texture(const Texture& texture);
    TargetGpu& target(const RenderTarget& target);
    // The image's framebuffer at this size and depth format (GL_NONE: none), made anew when
    // either differs from what it has.
    KeptGpu& kept(const KeptImage& image, int width, int height, GLenum depth_format);

private:
    template <class Gpu>
    Gpu* cached(GpuCache& cache);
    void upload_indices(const Mesh& mesh, MeshGpu& gpu);
    void append_drawable(const std::vector<std::uint32_t>& triangles, std::uint32_t vertex_count);

    std::uint64_t device_id_;
    // What the copies of this device's current context are marked with: the device's id,
    // with the number of times its context came back above the device ids' bits.
    std::uint64_t cache_id_;
    std::shared_ptr<Context> context_;
    bool keep_pixels_;
    std::vector<float> vertex_scratch_;
    std::vector<std::uint32_t> index_scratch_;
};

}  // namespace engine::gles
