#include "game/scenes/pot_materials.h"

namespace scenes {

std::shared_ptr<engine::Material> make_clay_material() {
    auto clay = std::make_shared<engine::Material>("Standard");
    clay->name = "Clay";
    clay->set_float("_Glossiness", 0.45f);  // wet, yet matte beside the glaze
    return clay;
}

std::shared_ptr<engine::Material> make_glaze_material() {
    // Covers the clay whole: fired, the pot is glazed ceramic, not clay seen through a film.
    auto glaze = std::make_shared<engine::Material>("Ceramic/Glaze");
    glaze->name = "Glaze";
    glaze->set_color({1.0f, 0.97f, 0.92f, 1.0f});
    return glaze;
}

}  // namespace scenes
