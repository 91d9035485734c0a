#pragma once

// The pot's template mesh: a thick-walled cup, its bottom at y = 0 and its top at y = its
// height, the outer wall on the circle of half its width and the inner wall on the circle of
// 0.8 times that. Each wall is `rings` rings of `segments` + 1 vertices (the last column
// repeats the first with u = 1: the texture's seam). The floor and the base are discs at
// y = 0 and the rim an annulus at the top. Texture coordinates keep the outer wall (the
// painted face) apart from the inner one and the caps.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace scenes {

struct PotShape {
    float width = 2.0f;
    float height = 3.0f;
    int segments = 64;  // around
    int rings = 61;     // up each wall: a ring every 0.05 at the default height
};

std::shared_ptr<engine::Mesh> make_pot_mesh(const PotShape& shape = {});

// The template's triangles over its vertices, through every `step`-th ring and column: step 1
// gives the mesh's own, step 2 a quarter as many for the renderer to draw (the texture's seam
// and the rim stay where they are). ArgumentError where the step does not divide the rings'
// intervals and the segments.
std::vector<std::uint32_t> pot_triangles(const PotShape& shape = {}, int step = 1);

}  // namespace scenes
