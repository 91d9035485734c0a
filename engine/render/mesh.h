#pragma once

// Mesh: triangles to draw, shared between the renderers that show it. Vertices with their
// normals, texture coordinates and colours, and one index list per sub-mesh; triangles are
// wound clockwise as seen from their front.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/gpu_cache.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    // A copy owns its data anew; the device makes its own copy of it on first draw.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // The bounds and normals stay as they are until recalculated. Triangles left reaching
    // past fewer vertices are not drawn, and give no normals, until new ones are set.
    void set_vertices(std::vector<Vector3>&& vertices);
    // Copies into the storage the mesh has, so a mesh edited every step allocates nothing.
    void set_vertices(const std::vector<Vector3>& vertices);
    const std::vector<Vector3>& normals() const { return normals_; }
    void set_normals(std::vector<Vector3> normals);
    // Takes `normals` and hands back the old ones in their place: a caller that works the
    // normals over every frame keeps reusing the same two buffers.
    void swap_normals(std::vector<Vector3>& normals);
    const std::vector<Vector2>& uv() const { return uv_; }
    void set_uv(std::vector<Vector2> uv);
    const std::vector<Color>& colors() const { return colors_; }
    void set_colors(std::vector<Color> colors);
    std::size_t vertex_count() const { return vertices_.size(); }

    int sub_mesh_count() const { return static_cast<int>(triangles_.size()); }
    void set_sub_mesh_count(int count);
    // Three indices a triangle. Raises IndexError for a sub-mesh that does not exist and
    // ArgumentError for indices outside the vertices.
    const std::vector<std::uint32_t>& triangles(int sub_mesh = 0) const;
    void set_triangles(std::vector<std::uint32_t> triangles, int sub_mesh = 0);
    std::size_t triangle_count() const;

    const Bounds& bounds() const { return bounds_; }
    void recalculate_bounds();
    // Each vertex gets the normalised sum of the (area-weighted) normals of its triangles.
    void recalculate_normals();

    // Bumped by every change, so a device knows when to upload again.
    std::uint64_t version() const { return version_; }
    // Bumped only when the index lists change, so that a mesh whose vertices move under the
    // same triangles (a mesh deformed in place) sends its vertices alone.
    std::uint64_t triangles_version() const { return triangles_version_; }
    GpuCache& gpu_cache() const { return gpu_; }

private:
    void changed() { ++version_; }
    void triangles_changed() {
        ++triangles_version_;
        changed();
    }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> triangles_{1};
    Bounds bounds_;
    std::uint64_t version_ = 1;
    std::uint64_t triangles_version_ = 1;
    mutable GpuCache gpu_;
};

// Simple meshes for scenes, tests and examples, centred on the origin.
namespace primitives {
// A cube of edge `size`, each face with its own four vertices and the texture's full square.
std::shared_ptr<Mesh> cube(float size = 1.0f);
// A square in the xz plane facing up (+y).
std::shared_ptr<Mesh> plane(float size = 1.0f);
// A sphere of radius 0.5 from latitude rings and longitude segments.
std::shared_ptr<Mesh> sphere(int segments = 24, int rings = 16);
}  // namespace primitives

}  // namespace engine
