#pragma once

// The pot's materials: the clay it is shaped and painted in, matte, and the glaze that
// firing lays over the paint (the bake material).

#include <memory>

#include "engine/render/material.h"

namespace scenes {

std::shared_ptr<engine::Material> make_clay_material();
std::shared_ptr<engine::Material> make_glaze_material();

}  // namespace scenes
