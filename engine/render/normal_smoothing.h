#pragma once

// NormalSmoothing: normals that read as one surface. After Mesh::recalculate_normals, each
// vertex's normal is averaged with its neighbours' along the triangles (so a deformed wall
// reads as one curve, not as rings), and vertices that share a position, as the twins along
// a texture seam do (to a hundredth of a millimetre), get one normal where theirs differ by
// less than the crease angle (a rim meeting a wall keeps its edge). What vertices share a position and who neighbours whom is
// worked out once for a mesh whose triangles stay, as a deformed mesh's do; a different
// vertex or index count works it out again.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"

namespace engine {

class Mesh;

class NormalSmoothing {
public:
    explicit NormalSmoothing(float crease_degrees = 60.0f, int passes = 1)
        : crease_degrees_(crease_degrees), passes_(passes) {}

    void apply(Mesh& mesh);

private:
    void learn(const Mesh& mesh);

    float crease_degrees_;
    int passes_;
    std::size_t vertex_count_ = 0, index_count_ = 0;
    // Neighbours of vertex i: neighbours_[first_[i]] .. neighbours_[first_[i + 1]].
    std::vector<std::uint32_t> first_, neighbours_;
    // Groups of two or more vertices at one position, one after another, each ended by
    // kEnd.
    std::vector<std::uint32_t> twins_;
    std::vector<Vector3> normals_, next_;  // kept: a warm pass allocates nothing
};

}  // namespace engine
