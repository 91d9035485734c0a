#pragma once

// PrintableSolid: a pot's mesh made into one closed solid for printing, in the pot's own
// space (y up, left-handed; outward normals by the engine's winding).
//
// The game's mesh keeps its texture seam, rim and discs as vertices of their own, and draws
// the floor and the base in one plane. Here the vertices that share a position are one, and
// the base, with the wall's foot ring, is moved down by the wall's thickness, so the floor
// is as thick as the wall. Every edge is then shared by exactly two triangles.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"
#include "game/pot/pot_state.h"

namespace Gallery {

struct PrintableSolid {
    std::vector<engine::Vector3> vertices;  // y scaled as the pot is; the foot at y = 0
    std::vector<std::array<std::uint32_t, 3>> triangles;
    float footThickness = 0.0f;  // the floor's added thickness, in the pot's units (scaled)
};

// InvalidOperationError when the mesh has no base, or is not closed once welded (its walls
// pressed to nothing somewhere).
PrintableSolid MakePrintableSolid(const GameViews::PotState& pot);

}  // namespace Gallery
